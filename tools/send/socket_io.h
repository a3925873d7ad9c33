#pragma once
// The few POSIX socket pieces mfi-send needs: a self-closing descriptor, name
// lookup, the sender of telemetry lines and the listening sockets of --record.

#include <netinet/in.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/send/send_options.h"

namespace mfi::send {

// A socket or a file that cannot be opened, reached, read or written.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  int release();

 private:
  int fd_;
};

// "strerror" of the current errno, for messages.
std::string systemError();

// Sends telemetry lines to one host: over UDP one datagram a line; over TCP
// one connection, each line written whole and followed by CR LF. A TCP sender
// waits until the host accepts the connection.
class LineSender {
 public:
  LineSender(Transport transport, const std::string& host, int port);
  void send(std::string_view line);

 private:
  Transport transport_;
  std::string where_;  // "host:port", for messages
  sockaddr_in address_{};
  FileDescriptor socket_;
};

// A non-blocking socket bound to the port on every IPv4 interface: a UDP
// socket with a large receive buffer, or a listening TCP socket.
FileDescriptor listeningSocket(Transport transport, int port);

}  // namespace mfi::send
