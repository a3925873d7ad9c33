#pragma once
// The UDP listener without Qt: every datagram (at most 8192 bytes) reaches
// the handler on the thread that runs the io_context, in arrival order, in
// bounded turns so that a flood never starves the frame timer beside it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/io_context.hpp>

#include "telemetry/listener.h"

namespace mfi {

class AsioUdpListener : public Listener {
 public:
  // Listens on `address` (every IPv4 interface when none) and `port`. The
  // io_context must outlive the listener.
  AsioUdpListener(boost::asio::io_context& io, std::uint16_t port, ArrivalHandler onDatagram, ErrorHandler onError,
                  std::optional<std::string> address = std::nullopt);
  // Listens on `port` of every IPv4 interface and joins `group` there. The
  // port is shared: every display on this computer that joins the group
  // receives each datagram sent to it.
  AsioUdpListener(boost::asio::io_context& io, std::uint16_t port, ArrivalHandler onDatagram, ErrorHandler onError,
                  const MulticastGroup& group);
  ~AsioUdpListener() override;
  AsioUdpListener(const AsioUdpListener&) = delete;
  AsioUdpListener& operator=(const AsioUdpListener&) = delete;

  // Switching on binds the port; a failure is reported ("Could not bind
  // socket. Address and port are already in use.", or why the group cannot
  // be joined) and returns false.
  bool setActive(bool active) override;
  bool isActive() const override;

 private:
  struct Receiver;
  // A receiver on a bound socket, or null when the port or the group cannot
  // be had (the reason reported).
  std::shared_ptr<Receiver> bind();

  boost::asio::io_context& io_;
  std::uint16_t port_;
  ArrivalHandler onDatagram_;
  ErrorHandler onError_;
  std::optional<std::string> address_;
  std::optional<MulticastGroup> group_;
  std::shared_ptr<Receiver> receiver_;
};

}  // namespace mfi
