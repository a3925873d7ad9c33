#pragma once
// mfi-send's sockets: IPv4 UDP and TCP over the system's socket layer, the
// only place that speaks to it (BSD sockets, or Winsock on Windows).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mfi::send {

// A socket or a file that cannot be opened, reached, read or written.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An IPv4 address and port, found once by name.
struct Ipv4Address {
  std::uint32_t hostInNetworkOrder = 0;
  std::uint16_t port = 0;
  std::string text;  // "host:port", for messages
};

// Looks the host up (a name or a dotted address); IoError when it is unknown.
Ipv4Address resolve(const std::string& host, int port);

// Whether the address is a multicast group (224.0.0.0 to 239.255.255.255).
bool isMulticastGroup(const Ipv4Address& address);

// An open socket, closed when it goes.
class Socket {
 public:
  Socket() = default;
  explicit Socket(std::uintptr_t handle) : handle_(handle) {}
  Socket(Socket&& other) noexcept;
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket();

  static constexpr std::uintptr_t kNone = ~std::uintptr_t{0};
  std::uintptr_t handle() const { return handle_; }

 private:
  std::uintptr_t handle_ = kNone;
};

// A UDP socket for sending datagrams and reading the replies to them. What it
// sends to a multicast group stays on the local network (one hop) and reaches
// the members on this computer too.
Socket openUdpSocket();

// Sends one datagram. A peer that is not there yet is no error: the display
// or the simulator may start later.
void sendDatagram(const Socket& socket, const Ipv4Address& to, std::string_view bytes);

// One attempt to connect over TCP, with each write sent at once. Empty when
// nothing listens there (yet); IoError for any other failure.
std::optional<Socket> connectTcp(const Ipv4Address& to);

// Writes every byte; IoError when the connection is lost.
void sendAll(const Socket& socket, std::string_view bytes, const std::string& where);

// A non-blocking socket bound to the port on every IPv4 interface: a UDP
// socket with a large receive buffer, or a listening TCP socket.
Socket listeningUdpSocket(int port);
Socket listeningTcpSocket(int port);

// The next waiting connection of a listening socket, non-blocking; empty when
// none is waiting.
std::optional<Socket> acceptConnection(const Socket& listener);

// What one read brought: bytes, nothing waiting, or the end of a connection.
struct Received {
  enum class Status { Bytes, Nothing, Closed };
  Status status = Status::Nothing;
  std::size_t size = 0;
};

// Reads what has arrived, without waiting: one datagram, or what a
// connection has ready, up to the buffer's size.
Received receiveSome(const Socket& socket, std::span<char> buffer);

// Waits until one of the sockets has something to read, the timeout passes or
// a signal comes; says which are readable.
std::vector<bool> waitReadable(const std::vector<const Socket*>& sockets, std::chrono::milliseconds timeout);

}  // namespace mfi::send
