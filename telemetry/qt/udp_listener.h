#pragma once
// The UDP listener: every datagram (at most 8192 bytes) reaches the handler
// on the GUI thread, in arrival order, in bounded turns so that a flood never
// starves the frames.

#include <QHostAddress>
#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "telemetry/listener.h"

namespace mfi {

class UdpListener : public QObject, public Listener {
  Q_OBJECT
 public:
  // Listens on `address` (every IPv4 interface by default) and `port`.
  UdpListener(quint16 port, ArrivalHandler onDatagram, ErrorHandler onError,
              const QHostAddress& address = QHostAddress(QHostAddress::AnyIPv4), QObject* parent = nullptr);
  // Listens on `port` of every IPv4 interface and joins `group` there. The
  // port is shared: every display on this computer that joins the group
  // receives each datagram sent to it (a datagram sent to this computer's
  // own address reaches only one of them).
  UdpListener(quint16 port, ArrivalHandler onDatagram, ErrorHandler onError, const MulticastGroup& group,
              QObject* parent = nullptr);
  ~UdpListener() override;

  // Switching on binds the port; a failure is reported ("Could not bind
  // socket. Address and port are already in use.", or why the group cannot
  // be joined) and returns false.
  bool setActive(bool active) override;
  bool isActive() const override;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace mfi
