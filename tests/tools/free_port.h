#pragma once
// A loopback port the system has just handed out and taken back: free for a
// test's display or recorder, as far as anything can be.

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace mfi::send {

// `socketType` is SOCK_STREAM or SOCK_DGRAM.
inline int freePort(int socketType) {
#ifdef _WIN32
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
  const SOCKET socket = ::socket(AF_INET, socketType, 0);
#else
  const int socket = ::socket(AF_INET, socketType, 0);
#endif
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
#ifdef _WIN32
  ::closesocket(socket);
#else
  ::close(socket);
#endif
  return ntohs(address.sin_port);
}

}  // namespace mfi::send
