#include "tools/send/socket_io.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

namespace mfi::send {
namespace {

constexpr std::chrono::milliseconds kConnectRetry{500};
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;  // rides out bursts of datagrams
constexpr int kListenBacklog = 8;
constexpr std::string_view kTcpLineEnd = "\r\n";

sockaddr_in resolve(const std::string& host, int port, int socketType) {
  addrinfo hints{};
  hints.ai_family = AF_INET;  // the display listens on IPv4
  hints.ai_socktype = socketType;
  addrinfo* found = nullptr;
  const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (status != 0) throw IoError("cannot find host \"" + host + "\": " + gai_strerror(status));
  sockaddr_in address{};
  std::memcpy(&address, found->ai_addr, sizeof address);
  freeaddrinfo(found);
  return address;
}

FileDescriptor openSocket(int socketType) {
  FileDescriptor socket(::socket(AF_INET, socketType | SOCK_CLOEXEC, 0));
  if (socket.get() < 0) throw IoError("cannot open a socket: " + systemError());
  return socket;
}

// Connects, trying again every moment while nothing listens there yet.
FileDescriptor connectWhenListening(const sockaddr_in& address, const std::string& where) {
  bool told = false;
  while (true) {
    FileDescriptor socket = openSocket(SOCK_STREAM);
    // Each line goes out when it is written, not held back to be joined with the next.
    const int on = 1;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return socket;
    if (errno != ECONNREFUSED && errno != ENETUNREACH && errno != EHOSTUNREACH && errno != ETIMEDOUT) {
      throw IoError(where + ": cannot connect: " + systemError());
    }
    if (!told) {
      std::fprintf(stderr, "mfi-send: %s: %s; waiting for the display to listen\n", where.c_str(),
                   systemError().c_str());
      told = true;
    }
    std::this_thread::sleep_for(kConnectRetry);
  }
}

void writeAll(int socket, std::string_view bytes, const std::string& where) {
  while (!bytes.empty()) {
    const ssize_t written = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw IoError(where + ": connection lost: " + systemError());
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::release() { return std::exchange(fd_, -1); }

std::string systemError() { return std::strerror(errno); }

LineSender::LineSender(Transport transport, const std::string& host, int port)
    : transport_(transport), where_(host + ":" + std::to_string(port)) {
  const int socketType = transport == Transport::Udp ? SOCK_DGRAM : SOCK_STREAM;
  address_ = resolve(host, port, socketType);
  socket_ = transport == Transport::Udp ? openSocket(SOCK_DGRAM) : connectWhenListening(address_, where_);
}

void LineSender::send(std::string_view line) {
  if (transport_ == Transport::Tcp) {
    std::string whole(line);
    whole += kTcpLineEnd;
    writeAll(socket_.get(), whole, where_);
    return;
  }
  const ssize_t sent = ::sendto(socket_.get(), line.data(), line.size(), 0,
                                reinterpret_cast<const sockaddr*>(&address_), sizeof address_);
  // Nothing listening yet is no reason to stop: the display may start later.
  if (sent < 0 && errno != ECONNREFUSED) throw IoError(where_ + ": cannot send: " + systemError());
}

FileDescriptor listeningSocket(Transport transport, int port) {
  const bool udp = transport == Transport::Udp;
  FileDescriptor socket = openSocket((udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK);
  const int on = 1;
  ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (udp) ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVBUF, &kReceiveBufferBytes, sizeof kReceiveBufferBytes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const std::string where = std::string(udp ? "UDP" : "TCP") + " port " + std::to_string(port);
  if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw IoError("cannot listen on " + where + ": " + systemError());
  }
  if (!udp && ::listen(socket.get(), kListenBacklog) != 0) {
    throw IoError("cannot listen on " + where + ": " + systemError());
  }
  return socket;
}

}  // namespace mfi::send
