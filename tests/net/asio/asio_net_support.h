#pragma once
// What the tests of the listeners without Qt share: one io_context that the
// test runs as the display would, on the test's own thread; free loopback
// ports; plain loopback senders; and a bounded way to wait for arrivals.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/write.hpp>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "net/plain_net_support.h"
#include "telemetry/flight_state.h"
#include "telemetry/telemetry_intake.h"

namespace mfi::test {

using namespace std::chrono_literals;
using boost::asio::ip::tcp;
using boost::asio::ip::udp;

inline const boost::asio::ip::address_v4 kLoopback = boost::asio::ip::address_v4::loopback();

// The loopback interface the multicast tests join their group on, and why
// they are skipped where it cannot be had.
inline constexpr const char* kLoopbackInterface = "lo";
#if defined(_WIN32)
inline constexpr const char* kNoLoopbackMulticast =
    "Wine, like Windows, has no network interface named lo to join the group on";
#else
inline constexpr const char* kNoLoopbackMulticast = "no multicast on the loopback interface here";
#endif

#if defined(_WIN32)
// Wine stands in for Windows here; its ntdll has an export of its own.
inline bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
#endif

// A port that the system has just reported free.
inline std::uint16_t FreeTcpPort() {
  boost::asio::io_context io;
  tcp::acceptor probe(io, tcp::endpoint(kLoopback, 0));
  return probe.local_endpoint().port();
}

inline std::uint16_t FreeUdpPort() {
  boost::asio::io_context io;
  udp::socket probe(io, udp::endpoint(boost::asio::ip::address_v4::any(), 0));
  return probe.local_endpoint().port();
}

// A loopback TCP connection that sends with blocking writes.
class TcpSender {
 public:
  explicit TcpSender(std::uint16_t port) : socket_(io_) {
    boost::system::error_code failure;
    socket_.connect(tcp::endpoint(kLoopback, port), failure);
    EXPECT_FALSE(failure) << failure.message();
  }

  void send(std::string_view bytes) {
    boost::system::error_code failure;
    boost::asio::write(socket_, boost::asio::buffer(bytes.data(), bytes.size()), failure);
    EXPECT_FALSE(failure) << failure.message();
  }

  // Whether the listener's side has closed the connection, without waiting.
  bool closedByPeer() {
    socket_.non_blocking(true);
    char byte = 0;
    boost::system::error_code failure;
    socket_.read_some(boost::asio::buffer(&byte, 1), failure);
    return failure == boost::asio::error::eof || failure == boost::asio::error::connection_reset;
  }

  // Ends the connection with a reset, as a sender that crashes does.
  void reset() {
    socket_.set_option(tcp::socket::linger(true, 0));
    socket_.close();
  }

  void close() { socket_.close(); }

 private:
  boost::asio::io_context io_;
  tcp::socket socket_;
};

class UdpSender {
 public:
  UdpSender() : socket_(io_, udp::v4()) {}

  void send(std::string_view datagram, std::uint16_t port) {
    boost::system::error_code failure;
    const std::size_t sent =
        socket_.send_to(boost::asio::buffer(datagram.data(), datagram.size()), udp::endpoint(kLoopback, port), 0, failure);
    EXPECT_FALSE(failure) << failure.message();
    EXPECT_EQ(sent, datagram.size());
  }

  udp::socket& socket() { return socket_; }

 private:
  boost::asio::io_context io_;
  udp::socket socket_;
};

class AsioNetTest : public ::testing::Test {
 protected:
  AsioNetTest() { state.setStartValues(); }

  // Runs the io_context until `done` holds or `limit` has passed; returns done().
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      io.restart();
      if (io.run_one_for(5ms) == 0) std::this_thread::sleep_for(1ms);
    }
    return done();
  }

  void runFor(std::chrono::milliseconds span) {
    runUntil([] { return false; }, span);
  }

  std::function<void(const std::string&)> recordError() {
    return [this](const std::string& message) { errors.push_back(message); };
  }

  boost::asio::io_context io;
  FlightState state;
  TelemetryIntake intake{state};
  std::vector<std::string> errors;
};

}  // namespace mfi::test
