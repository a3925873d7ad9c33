#pragma once
// The UDP listener: every datagram (at most 8192 bytes) reaches the handler
// on the GUI thread, in arrival order, in bounded turns so that a flood never
// starves the frames.

#include <QObject>

#include <functional>
#include <string>
#include <string_view>

#include "telemetry/telemetry_ports.h"

namespace mfi {

class UdpListener : public QObject {
  Q_OBJECT
 public:
  using DatagramHandler = std::function<void(std::string_view datagram)>;
  using ErrorHandler = std::function<void(const std::string& message)>;

  UdpListener(quint16 port, DatagramHandler onDatagram, ErrorHandler onError, QObject* parent = nullptr);
  ~UdpListener() override;

  // Switching on binds all IPv4 interfaces; a failure is reported ("Could not
  // bind socket. Address and port are already in use.") and returns false.
  bool setActive(bool active);
  bool isActive() const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace mfi
