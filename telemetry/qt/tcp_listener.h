#pragma once
// The TCP listener: accepts every connection on its port, cuts each
// connection's bytes into lines with that connection's own framer, and hands
// the completed lines over in order. Everything runs on the GUI thread.

#include <QHostAddress>
#include <QObject>

#include <functional>
#include <string>
#include <string_view>

#include "telemetry/listener.h"

class QTcpServer;

namespace mfi {

class TcpListener : public QObject, public Listener {
  Q_OBJECT
 public:
  // Listens on `address` (every IPv4 interface by default) and `port`.
  TcpListener(quint16 port, ArrivalHandler onLine, ErrorHandler onError,
              const QHostAddress& address = QHostAddress(QHostAddress::AnyIPv4), QObject* parent = nullptr);
  ~TcpListener() override;

  // Switching on binds all IPv4 interfaces with a backlog of 5; a failure is
  // reported (see SocketErrorText) and returns false. Switching off closes the listening socket and every connection.
  // Switching to the state it is in does nothing.
  bool setActive(bool active) override;
  bool isActive() const override;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace mfi
