#pragma once
// The TCP listener without Qt: accepts every connection on its port, cuts
// each connection's bytes into lines with that connection's own framer, and
// hands the completed lines over in order, on the thread that runs the
// io_context.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/io_context.hpp>

#include "telemetry/listener.h"

namespace mfi {

class AsioTcpListener : public Listener {
 public:
  // Listens on `address` (every IPv4 interface when none) and `port`. The
  // io_context must outlive the listener.
  AsioTcpListener(boost::asio::io_context& io, std::uint16_t port, ArrivalHandler onLine, ErrorHandler onError,
                  std::optional<std::string> address = std::nullopt);
  ~AsioTcpListener() override;
  AsioTcpListener(const AsioTcpListener&) = delete;
  AsioTcpListener& operator=(const AsioTcpListener&) = delete;

  // Switching on listens with a backlog of 5; a failure is reported (see
  // SocketErrorText) and returns false. Switching off closes the listening
  // socket and every connection.
  bool setActive(bool active) override;
  bool isActive() const override;

  // The connections accepted and not yet closed.
  std::size_t connectionCount() const;

 private:
  struct Server;

  boost::asio::io_context& io_;
  std::uint16_t port_;
  ArrivalHandler onLine_;
  ErrorHandler onError_;
  std::optional<std::string> address_;
  std::shared_ptr<Server> server_;
};

}  // namespace mfi
