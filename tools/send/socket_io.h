#pragma once
// mfi-send's sockets: UDP and TCP over IPv4 or IPv6, the only place that
// speaks to the system's socket layer (BSD sockets, or Winsock on Windows).

#include <array>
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

// An IPv4 or IPv6 address and port, found once by name, in the form the
// socket layer takes it.
struct NetworkAddress {
  static constexpr std::size_t kLargestSize = 28;  // an IPv6 socket address
  alignas(8) std::array<unsigned char, kLargestSize> socketAddress{};
  std::uint32_t size = 0;
  std::string text;  // "host:port", or "[host]:port" for IPv6, for messages
};

// Looks the host up: a name, a dotted IPv4 address or an IPv6 literal
// ("::1", without brackets). An IPv4 address is taken where the host has
// one, as the display listens on IPv4. IoError when the host is unknown.
NetworkAddress resolve(const std::string& host, int port);

// Whether the address is a multicast group (224.0.0.0/4, ff00::/8).
bool isMulticastGroup(const NetworkAddress& address);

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

// A UDP socket for sending datagrams to `peer`'s kind of address and reading
// the replies to them. What it sends to a multicast group stays on the local
// network (one hop) and reaches the members on this computer too.
Socket openUdpSocket(const NetworkAddress& peer);

// Sends one datagram. A peer that is not there yet is no error: the display
// or the simulator may start later. False, and nothing sent, when the bytes
// are more than one datagram can hold.
bool sendDatagram(const Socket& socket, const NetworkAddress& to, std::string_view bytes);

// Starts connecting over TCP without waiting, each write to be sent at once;
// the socket never blocks. IoError when no socket can be opened.
Socket startConnecting(const NetworkAddress& to);

// How a connection begun by startConnecting stands, after waiting up to
// `wait` for it to be settled: connected, still on its way, or failed
// (nothing listens there, or the host cannot be reached).
enum class ConnectProgress { Connected, Pending, Failed };
ConnectProgress connectProgress(const Socket& socket, std::chrono::milliseconds wait);

// Writes what the connection takes now without waiting: the count of bytes
// written, 0 when its buffer is full. IoError when the connection is lost.
std::size_t sendSome(const Socket& socket, std::string_view bytes, const std::string& where);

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
