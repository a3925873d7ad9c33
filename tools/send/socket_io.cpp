/*
 * Puts one set of functions over BSD sockets and Winsock. The branches below give both systems the
 * same helper names for errors, polling and closing, so the code after them is written once. A
 * host is resolved into a NetworkAddress holding raw socket-address bytes, and the sending and
 * connecting calls copy it back out. Sockets handed to callers are already non-blocking, so
 * waiting for traffic is left to connectProgress and waitReadable. Conditions a caller can wait
 * out come back as values, while a socket that cannot be opened ends in an IoError.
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
// What an IPv6 datagram may hold, the most of either family: the system
// refuses more, and the length must fit the send call's int.
constexpr std::size_t kLargestDatagram = 65527;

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
bool tooLong(int error) { return error == WSAEMSGSIZE; }
// Winsock reports a connect still in progress as WSAEWOULDBLOCK, where POSIX has EINPROGRESS.
bool connectUnderWay(int error) { return error == WSAEWOULDBLOCK; }
std::string errorText(int error) { return "Winsock error " + std::to_string(error); }
void closeNative(NativeSocket socket) { ::closesocket(socket); }
bool setNonBlocking(NativeSocket socket) {
  u_long on = 1;
  return ::ioctlsocket(socket, FIONBIO, &on) == 0;
}
int pollNative(PollEntry* entries, std::size_t count, int timeout) {
  return ::WSAPoll(entries, static_cast<ULONG>(count), timeout);
}
// Winsock must be started before any other socket call. The static makes the start happen once, on
// the first call; if it throws, the next call tries again.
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
bool tooLong(int error) { return error == EMSGSIZE; }
// An interrupted connect goes on by itself, as one that is in progress.
bool connectUnderWay(int error) { return error == EINPROGRESS || error == EINTR; }
std::string errorText(int error) { return std::strerror(error); }
void closeNative(NativeSocket socket) { ::close(socket); }
// The flags are read first so that O_NONBLOCK joins those already set instead of replacing them.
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

// A wait as the poll call takes it, in milliseconds that fit an int.
int pollTimeout(std::chrono::milliseconds wait) {
  constexpr std::chrono::milliseconds::rep kLongestWait = 60000;
  // A negative count would make poll wait forever, so a moment already past becomes 0. A wait of
  // 90000 ms is cut to 60000, so a caller with a longer wait has to call again.
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, kLongestWait));
}

std::string lastErrorText() { return errorText(lastError()); }

Socket openSocket(int family, int type) {
  startSockets();
  // A failed call returns -1 or INVALID_SOCKET, and either one converts to kNone. Wrapping the
  // handle at once means that a later throw still closes it.
  const NativeSocket created = ::socket(family, type, 0);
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

// The address as the socket layer's own type, copied out of its bytes.
sockaddr_storage storageOf(const NetworkAddress& address) {
  // Copying avoids reading the byte array through a pointer of another type. sockaddr_storage is
  // larger than the 28 bytes an address may take, and what is not copied stays zero.
  sockaddr_storage storage{};
  std::memcpy(&storage, address.socketAddress.data(), address.size);
  return storage;
}

int familyOf(const NetworkAddress& address) { return storageOf(address).ss_family; }

template <typename SocketAddress>
SocketAddress copied(const NetworkAddress& address) {
  SocketAddress typed{};
  std::memcpy(&typed, address.socketAddress.data(), std::min<std::size_t>(sizeof typed, address.size));
  return typed;
}

// The size becomes that of the type written, 16 bytes for IPv4 and 28 for IPv6, as the system
// wants the exact length with the address.
template <typename SocketAddress>
void store(NetworkAddress& address, const SocketAddress& typed) {
  static_assert(sizeof typed <= NetworkAddress::kLargestSize);
  std::memcpy(address.socketAddress.data(), &typed, sizeof typed);
  address.size = sizeof typed;
}

// The first address of `family` the host has, with the port set.
std::optional<NetworkAddress> lookUp(const std::string& host, int family, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = family;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  NetworkAddress address;
  address.size = static_cast<std::uint32_t>(std::min<std::size_t>(found->ai_addrlen, NetworkAddress::kLargestSize));
  std::memcpy(address.socketAddress.data(), found->ai_addr, address.size);
  ::freeaddrinfo(found);
  if (family == AF_INET) {
    sockaddr_in typed = copied<sockaddr_in>(address);
    typed.sin_port = htons(port);
    store(address, typed);
  } else {
    sockaddr_in6 typed = copied<sockaddr_in6>(address);
    typed.sin6_port = htons(port);
    store(address, typed);
  }
  return address;
}

// The result is not looked at: a refused option leaves the socket with its default. The cast is
// for Winsock, which takes a char pointer.
void setOption(const Socket& socket, int level, int option, int value) {
  ::setsockopt(native(socket), level, option, reinterpret_cast<const char*>(&value), sizeof value);
}

Socket listeningSocket(int type, int port, const char* transport) {
  Socket socket = openSocket(AF_INET, type);
  // The option has to be set before bind, which is where the system decides whether the port may
  // be taken.
  setOption(socket, SOL_SOCKET, kPortSharingOption, 1);
  if (type == SOCK_DGRAM) setOption(socket, SOL_SOCKET, SO_RCVBUF, kReceiveBufferBytes);
  const sockaddr_in address = socketAddress(htonl(INADDR_ANY), static_cast<std::uint16_t>(port));
  const std::string where = std::string(transport) + " port " + std::to_string(port);
  // The steps run in order and stop at the first failure; listen is for TCP alone. The error text
  // is made before the throw unwinds and closes the socket, so it still tells of the failed step.
  if (::bind(native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      (type == SOCK_STREAM && ::listen(native(socket), kListenBacklog) != 0) || !setNonBlocking(native(socket))) {
    throw IoError("cannot listen on " + where + ": " + lastErrorText());
  }
  return socket;
}

}  // namespace

NetworkAddress resolve(const std::string& host, int port) {
  startSockets();
  // The port must already be within 0 to 65535, as the cast keeps only the low 16 bits.
  const auto portNumber = static_cast<std::uint16_t>(port);
  for (const int family : {AF_INET, AF_INET6}) {
    if (std::optional<NetworkAddress> address = lookUp(host, family, portNumber)) {
      // A host name cannot hold a colon, so one marks an IPv6 literal: "::1" with port 49000 reads
      // "[::1]:49000".
      const bool bracketed = host.find(':') != std::string::npos;
      address->text = (bracketed ? "[" + host + "]" : host) + ":" + std::to_string(port);
      return *address;
    }
  }
  throw IoError("cannot find host \"" + host + "\"");
}

// The source is left with kNone, so one handle is never closed twice.
Socket::Socket(Socket&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    if (handle_ != kNone) closeNative(static_cast<NativeSocket>(handle_));
    handle_ = std::exchange(other.handle_, kNone);
  }
  return *this;
}

Socket::~Socket() {
  if (handle_ != kNone) closeNative(static_cast<NativeSocket>(handle_));
}

bool isMulticastGroup(const NetworkAddress& address) {
  if (familyOf(address) == AF_INET) return (ntohl(copied<sockaddr_in>(address).sin_addr.s_addr) >> 28) == 0xE;
  return copied<sockaddr_in6>(address).sin6_addr.s6_addr[0] == 0xFF;
}

Socket openUdpSocket(const NetworkAddress& peer) {
  const int family = familyOf(peer);
  Socket socket = openSocket(family, SOCK_DGRAM);
  if (family == AF_INET) {
    setOption(socket, IPPROTO_IP, IP_MULTICAST_TTL, 1);
    setOption(socket, IPPROTO_IP, IP_MULTICAST_LOOP, 1);
  } else {
    setOption(socket, IPPROTO_IPV6, IPV6_MULTICAST_HOPS, 1);
    setOption(socket, IPPROTO_IPV6, IPV6_MULTICAST_LOOP, 1);
  }
  if (!setNonBlocking(native(socket))) throw IoError("cannot set up a UDP socket: " + lastErrorText());
  return socket;
}

bool sendDatagram(const Socket& socket, const NetworkAddress& to, std::string_view bytes) {
  if (bytes.size() > kLargestDatagram) return false;
  const sockaddr_storage address = storageOf(to);
  if (::sendto(native(socket), bytes.data(), static_cast<int>(bytes.size()), 0,
               reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(to.size)) >= 0) {
    return true;
  }
  const int error = lastError();
  if (tooLong(error)) return false;
  // A full send buffer drops this one datagram, as the network might.
  if (peerAbsent(error) || wouldBlock(error)) return true;
  throw IoError(to.text + ": cannot send: " + errorText(error));
}

Socket startConnecting(const NetworkAddress& to) {
  Socket socket = openSocket(familyOf(to), SOCK_STREAM);
  // Each line goes out when it is written, not held back to be joined with the next.
  setOption(socket, IPPROTO_TCP, TCP_NODELAY, 1);
  // This comes before connect, which would otherwise wait for the peer to answer.
  if (!setNonBlocking(native(socket))) throw IoError("cannot set up a TCP socket: " + lastErrorText());
  const sockaddr_storage address = storageOf(to);
  if (::connect(native(socket), reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(to.size)) != 0 &&
      !connectUnderWay(lastError())) {
    // Failed at once; the socket says so when asked how it stands.
    return Socket();
  }
  return socket;
}

ConnectProgress connectProgress(const Socket& socket, std::chrono::milliseconds wait) {
  if (socket.handle() == Socket::kNone) return ConnectProgress::Failed;
  PollEntry entry{native(socket), POLLOUT, 0};
  const int ready = pollNative(&entry, 1, pollTimeout(wait));
  // A signal counts as still pending, so the caller can look at its stop flag and ask again.
  if (ready == 0 || (ready < 0 && interrupted(lastError()))) return ConnectProgress::Pending;
  int error = 0;
  socklen_t size = sizeof error;
  // SO_ERROR holds the outcome of the connect, zero for success. Where poll itself failed, ready
  // is negative and writable false, so the answer is Failed whatever the socket says.
  const bool asked = ::getsockopt(native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0;
  const bool writable = ready > 0 && (entry.revents & POLLOUT) != 0 && (entry.revents & (POLLERR | POLLHUP)) == 0;
  return asked && error == 0 && writable ? ConnectProgress::Connected : ConnectProgress::Failed;
}

// One call may take only part of the bytes: of 100 given, 60 may be written, and the caller must
// offer the other 40 again. Only an interrupted call is repeated here.
std::size_t sendSome(const Socket& socket, std::string_view bytes, const std::string& where) {
  while (true) {
    const auto written = ::send(native(socket), bytes.data(), static_cast<int>(bytes.size()), kSendFlags);
    if (written >= 0) return static_cast<std::size_t>(written);
    const int error = lastError();
    if (wouldBlock(error)) return 0;
    if (!interrupted(error)) throw IoError(where + ": connection lost: " + errorText(error));
  }
}

Socket listeningUdpSocket(int port) { return listeningSocket(SOCK_DGRAM, port, "UDP"); }

Socket listeningTcpSocket(int port) { return listeningSocket(SOCK_STREAM, port, "TCP"); }

std::optional<Socket> acceptConnection(const Socket& listener) {
  Socket socket(static_cast<std::uintptr_t>(::accept(native(listener), nullptr, nullptr)));
  // An accepted socket does not inherit non-blocking mode on every system, so it is set here. Any
  // failed accept gives an empty result, and a connection that cannot be set up is closed on
  // return.
  if (socket.handle() == Socket::kNone || !setNonBlocking(native(socket))) return std::nullopt;
  return socket;
}

Received receiveSome(const Socket& socket, std::span<char> buffer) {
  const auto size = ::recv(native(socket), buffer.data(), static_cast<int>(buffer.size()), 0);
  if (size > 0) return {Received::Status::Bytes, static_cast<std::size_t>(size)};
  if (size == 0) return {Received::Status::Closed, 0};
  const int error = lastError();
  // An error left behind by an earlier datagram counts as nothing read, so a peer that has not
  // started yet does not end the reading.
  if (wouldBlock(error) || interrupted(error) || peerAbsent(error)) return {Received::Status::Nothing, 0};
  return {Received::Status::Closed, 0};
}

std::vector<bool> waitReadable(const std::vector<const Socket*>& sockets, std::chrono::milliseconds timeout) {
  std::vector<PollEntry> entries;
  for (const Socket* socket : sockets) entries.push_back({native(*socket), POLLIN, 0});
  std::vector<bool> readable(sockets.size(), false);
  if (pollNative(entries.data(), entries.size(), pollTimeout(timeout)) < 0) {
    // After a signal all entries are false, which lets the caller check for a stop request.
    if (interrupted(lastError())) return readable;
    throw IoError("cannot wait for arrivals: " + lastErrorText());
  }
  // A hang-up or an error counts as readable too, so that the caller goes on to read and finds
  // out.
  for (std::size_t i = 0; i < entries.size(); ++i) readable[i] = (entries[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  return readable;
}

}  // namespace mfi::send
