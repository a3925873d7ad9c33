/*
 * Wraps the socket calls of Windows and POSIX for sending and receiving over IPv4. A small set of
 * functions at the top hides the platform differences, and the rest is shared code built on them.
 * Socket owns a handle and closes it when destroyed, so a throw during setup does not leak it.
 * Many failures throw IoError; expected ones, such as nobody listening yet or nothing to read,
 * come back as a result. UDP, listening and accepted sockets are non-blocking, while a socket from
 * connectTcp blocks, which sendAll depends on.
 */
#include "tools/send/socket_io.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <algorithm>
#include <cstring>
#include <utility>

namespace mfi::send {
namespace {

constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;  // rides out bursts of datagrams
constexpr int kListenBacklog = 8;

// The few places where the two socket layers differ.
#ifdef _WIN32
using NativeSocket = SOCKET;
using PollEntry = WSAPOLLFD;
constexpr int kSendFlags = 0;
int lastError() { return WSAGetLastError(); }
bool wouldBlock(int error) { return error == WSAEWOULDBLOCK; }
// An ICMP "port unreachable" for an earlier datagram shows up as a reset.
bool peerAbsent(int error) { return error == WSAECONNREFUSED || error == WSAECONNRESET || error == WSAENETUNREACH || error == WSAEHOSTUNREACH || error == WSAETIMEDOUT; }
bool interrupted(int error) { return error == WSAEINTR; }
std::string errorText(int error) { return "Winsock error " + std::to_string(error); }
void closeNative(NativeSocket socket) { ::closesocket(socket); }
bool setNonBlocking(NativeSocket socket) {
  u_long on = 1;
  return ::ioctlsocket(socket, FIONBIO, &on) == 0;
}
int pollNative(PollEntry* entries, std::size_t count, int timeout) {
  return ::WSAPoll(entries, static_cast<ULONG>(count), timeout);
}
void startSockets() {
  static const bool started = [] {
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) throw IoError("cannot start Winsock");
    return true;
  }();
  (void)started;
}
// Windows lets a port be taken again at once after its socket closed; its
// SO_REUSEADDR would let a second program take a port in use, so a port is
// claimed for this socket alone instead.
constexpr int kPortSharingOption = SO_EXCLUSIVEADDRUSE;
#else
using NativeSocket = int;
using PollEntry = pollfd;
constexpr int kSendFlags = MSG_NOSIGNAL;  // a lost connection is an error, not a signal
int lastError() { return errno; }
bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }
bool peerAbsent(int error) { return error == ECONNREFUSED || error == ENETUNREACH || error == EHOSTUNREACH || error == ETIMEDOUT; }
bool interrupted(int error) { return error == EINTR; }
std::string errorText(int error) { return std::strerror(error); }
void closeNative(NativeSocket socket) { ::close(socket); }
bool setNonBlocking(NativeSocket socket) {
  const int flags = ::fcntl(socket, F_GETFL);
  return flags >= 0 && ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}
int pollNative(PollEntry* entries, std::size_t count, int timeout) {
  return ::poll(entries, static_cast<nfds_t>(count), timeout);
}
void startSockets() {}
// A port whose last connection is still closing can be listened on again.
constexpr int kPortSharingOption = SO_REUSEADDR;
#endif

NativeSocket native(const Socket& socket) { return static_cast<NativeSocket>(socket.handle()); }

// Call this right after the failure, as a later system call can replace the error.
std::string lastErrorText() { return errorText(lastError()); }

Socket openSocket(int type) {
  startSockets();
  const NativeSocket created = ::socket(AF_INET, type, 0);
  // Owned before it is checked; this needs kNone to equal what the failure value of socket()
  // converts to on each platform.
  Socket socket(static_cast<std::uintptr_t>(created));
  if (socket.handle() == Socket::kNone) throw IoError("cannot open a socket: " + lastErrorText());
  return socket;
}

sockaddr_in socketAddress(std::uint32_t hostInNetworkOrder, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = hostInNetworkOrder;
  address.sin_port = htons(port);
  return address;
}

sockaddr_in socketAddress(const Ipv4Address& to) { return socketAddress(to.hostInNetworkOrder, to.port); }

void setOption(const Socket& socket, int level, int option, int value) {
  ::setsockopt(native(socket), level, option, reinterpret_cast<const char*>(&value), sizeof value);
}

Socket listeningSocket(int type, int port, const char* transport) {
  Socket socket = openSocket(type);
  // Has to be set before bind, which is when the system decides whether the port may be taken.
  setOption(socket, SOL_SOCKET, kPortSharingOption, 1);
  if (type == SOCK_DGRAM) setOption(socket, SOL_SOCKET, SO_RCVBUF, kReceiveBufferBytes);
  const sockaddr_in address = socketAddress(htonl(INADDR_ANY), static_cast<std::uint16_t>(port));
  const std::string where = std::string(transport) + " port " + std::to_string(port);
  // The first step to fail ends the chain, so the error in the message is that step's. Only TCP
  // needs listen.
  if (::bind(native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      (type == SOCK_STREAM && ::listen(native(socket), kListenBacklog) != 0) || !setNonBlocking(native(socket))) {
    throw IoError("cannot listen on " + where + ": " + lastErrorText());
  }
  return socket;
}

}  // namespace

Ipv4Address resolve(const std::string& host, int port) {
  startSockets();
  addrinfo hints{};
  hints.ai_family = AF_INET;  // the display listens on IPv4
  addrinfo* found = nullptr;
  const int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (status != 0 || found == nullptr) throw IoError("cannot find host \"" + host + "\"");
  sockaddr_in address{};
  // Copied out before the list is freed. The AF_INET hint makes the address a sockaddr_in; the
  // first match is used.
  std::memcpy(&address, found->ai_addr, sizeof address);
  ::freeaddrinfo(found);
  return {address.sin_addr.s_addr, static_cast<std::uint16_t>(port), host + ":" + std::to_string(port)};
}

// Leaves the other socket at kNone, so the handle has one owner and is closed once.
Socket::Socket(Socket&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
  // Without this check, moving a socket onto itself would close the handle and then keep it.
  if (this != &other) {
    if (handle_ != kNone) closeNative(static_cast<NativeSocket>(handle_));
    handle_ = std::exchange(other.handle_, kNone);
  }
  return *this;
}

Socket::~Socket() {
  if (handle_ != kNone) closeNative(static_cast<NativeSocket>(handle_));
}

// Multicast groups have 224 to 239 as their first byte, 0xE0 to 0xEF, so the top four bits are
// 0xE. The address must be in the computer's own order for the shift to find them.
bool isMulticastGroup(const Ipv4Address& address) { return (ntohl(address.hostInNetworkOrder) >> 28) == 0xE; }

Socket openUdpSocket() {
  Socket socket = openSocket(SOCK_DGRAM);
  // A lifetime of 1 keeps multicast on this network; the loop option below lets displays on this
  // computer receive it too.
  setOption(socket, IPPROTO_IP, IP_MULTICAST_TTL, 1);
  setOption(socket, IPPROTO_IP, IP_MULTICAST_LOOP, 1);
  // Non-blocking, so a full send buffer makes sendto fail at once instead of delaying the lines
  // that follow.
  if (!setNonBlocking(native(socket))) throw IoError("cannot set up a UDP socket: " + lastErrorText());
  return socket;
}

void sendDatagram(const Socket& socket, const Ipv4Address& to, std::string_view bytes) {
  const sockaddr_in address = socketAddress(to);
  if (::sendto(native(socket), bytes.data(), static_cast<int>(bytes.size()), 0,
               reinterpret_cast<const sockaddr*>(&address), sizeof address) >= 0) {
    return;
  }
  const int error = lastError();
  // A full send buffer drops this one datagram, as the network might.
  if (peerAbsent(error) || wouldBlock(error)) return;
  throw IoError(to.text + ": cannot send: " + errorText(error));
}

std::optional<Socket> connectTcp(const Ipv4Address& to) {
  // Left blocking: sendAll would take a would-block error for a lost connection.
  Socket socket = openSocket(SOCK_STREAM);
  // Each line goes out when it is written, not held back to be joined with the next.
  setOption(socket, IPPROTO_TCP, TCP_NODELAY, 1);
  const sockaddr_in address = socketAddress(to);
  if (::connect(native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return socket;
  const int error = lastError();
  // Nobody listening yet is an empty result, so the caller can try again with a new socket; this
  // one closes on return.
  if (peerAbsent(error)) return std::nullopt;
  throw IoError(to.text + ": cannot connect: " + errorText(error));
}

// send may take only part of the bytes: if it accepts 60 of 100, the loop goes on with the other
// 40. A call interrupted by a signal is repeated.
void sendAll(const Socket& socket, std::string_view bytes, const std::string& where) {
  while (!bytes.empty()) {
    const auto written = ::send(native(socket), bytes.data(), static_cast<int>(bytes.size()), kSendFlags);
    if (written < 0) {
      if (interrupted(lastError())) continue;
      throw IoError(where + ": connection lost: " + lastErrorText());
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

Socket listeningUdpSocket(int port) { return listeningSocket(SOCK_DGRAM, port, "UDP"); }

Socket listeningTcpSocket(int port) { return listeningSocket(SOCK_STREAM, port, "TCP"); }

std::optional<Socket> acceptConnection(const Socket& listener) {
  Socket socket(static_cast<std::uintptr_t>(::accept(native(listener), nullptr, nullptr)));
  // No connection waiting and a failed accept look alike to the caller. The mode is set here
  // because on Linux an accepted socket does not inherit it from the listener.
  if (socket.handle() == Socket::kNone || !setNonBlocking(native(socket))) return std::nullopt;
  return socket;
}

// Meant for non-blocking sockets; with a blocking one, an idle sender would hold up the caller's
// loop.
Received receiveSome(const Socket& socket, std::span<char> buffer) {
  const auto size = ::recv(native(socket), buffer.data(), static_cast<int>(buffer.size()), 0);
  if (size > 0) return {Received::Status::Bytes, static_cast<std::size_t>(size)};
  if (size == 0) return {Received::Status::Closed, 0};
  const int error = lastError();
  if (wouldBlock(error) || interrupted(error) || peerAbsent(error)) return {Received::Status::Nothing, 0};
  return {Received::Status::Closed, 0};
}

std::vector<bool> waitReadable(const std::vector<const Socket*>& sockets, std::chrono::milliseconds timeout) {
  std::vector<PollEntry> entries;
  for (const Socket* socket : sockets) entries.push_back({native(*socket), POLLIN, 0});
  constexpr std::chrono::milliseconds::rep kLongestWait = 60000;  // keeps the count in an int
  // A deadline already passed gives a negative timeout; it becomes 0, as poll would take a
  // negative one as no limit. 90000 becomes 60000, so the call may return early with nothing
  // readable.
  const auto wait = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, kLongestWait));
  std::vector<bool> readable(sockets.size(), false);
  if (pollNative(entries.data(), entries.size(), wait) < 0) {
    // A signal ends the wait; returning all false gives the caller a chance to look for a stop
    // request.
    if (interrupted(lastError())) return readable;
    throw IoError("cannot wait for arrivals: " + lastErrorText());
  }
  // Hang-ups and errors count as readable, so that the caller reads from the socket and learns of
  // them. Result i belongs to sockets[i].
  for (std::size_t i = 0; i < entries.size(); ++i) readable[i] = (entries[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  return readable;
}

}  // namespace mfi::send
