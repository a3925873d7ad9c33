#pragma once
// A loopback port the system has just handed out and taken back: free for a
// test's display or recorder, as far as anything can be.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mfi::send {

// `socketType` is SOCK_STREAM or SOCK_DGRAM.
inline int freePort(int socketType) {
  const int socket = ::socket(AF_INET, socketType, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(socket);
  return ntohs(address.sin_port);
}

}  // namespace mfi::send
