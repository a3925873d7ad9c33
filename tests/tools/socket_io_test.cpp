/*
 * Runs the socket helpers against real sockets on this machine, on ports taken from freePort. The
 * tests poll idle sockets, carry one connection from listening to its end, provoke errors and
 * check how addresses are written. Failures come in two forms: a busy port or a bad name throws
 * IoError, while a refused connection is reported as a ConnectProgress value.
 */
#include "tools/send/socket_io.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>
#include "free_port.h"

namespace mfi::send {
namespace {

constexpr std::chrono::milliseconds kPatience{5000};

TEST(SocketIo, NothingWaitingIsNeitherAWaitNorAnError) {
  const Socket udp = listeningUdpSocket(freePort(SOCK_DGRAM));
  const Socket tcp = listeningTcpSocket(freePort(SOCK_STREAM));
  std::array<char, 16> buffer{};
  EXPECT_EQ(receiveSome(udp, buffer).status, Received::Status::Nothing);
  EXPECT_FALSE(acceptConnection(tcp));
  // With a timeout of zero this is a plain poll. The flags come back in the order of the sockets
  // passed in.
  EXPECT_EQ(waitReadable({&udp, &tcp}, std::chrono::milliseconds(0)), (std::vector<bool>{false, false}));
  // A datagram to a port where nothing listens is dropped, as the network would.
  const NetworkAddress nowhere = resolve("127.0.0.1", freePort(SOCK_DGRAM));
  const Socket sender = openUdpSocket(nowhere);
  EXPECT_NO_THROW(sendDatagram(sender, nowhere, "1 $"));
  for (const char* host : {"127.0.0.1", "::1"}) {
    EXPECT_EQ(connectProgress(startConnecting(resolve(host, freePort(SOCK_STREAM))), kPatience), ConnectProgress::Failed)
        << host;
  }
}

TEST(SocketIo, AConnectionReadsItsBytesThenItsEnd) {
  const int port = freePort(SOCK_STREAM);
  const Socket listener = listeningTcpSocket(port);
  Socket client = startConnecting(resolve("localhost", port));
  ASSERT_EQ(connectProgress(client, kPatience), ConnectProgress::Connected);
  ASSERT_TRUE(waitReadable({&listener}, kPatience)[0]);
  const std::optional<Socket> server = acceptConnection(listener);
  ASSERT_TRUE(server);
  // Five visible characters plus CR and LF make the 7 bytes.
  EXPECT_EQ(sendSome(client, "1 2 $\r\n", "test"), 7u);
  // Replacing the client with an empty Socket ends the connection. The bytes already sent must
  // still be read before Closed is reported.
  client = Socket();
  std::array<char, 64> buffer{};
  ASSERT_TRUE(waitReadable({&*server}, kPatience)[0]);
  const Received bytes = receiveSome(*server, buffer);
  ASSERT_EQ(bytes.status, Received::Status::Bytes);
  EXPECT_EQ(std::string(buffer.data(), bytes.size), "1 2 $\r\n");
  ASSERT_TRUE(waitReadable({&*server}, kPatience)[0]);
  EXPECT_EQ(receiveSome(*server, buffer).status, Received::Status::Closed);
}

TEST(SocketIo, ABusyPortOrAnUnknownHostIsAnError) {
  const int port = freePort(SOCK_STREAM);
  const Socket first = listeningTcpSocket(port);
  // This depends on `first` staying alive, since it is what holds the port.
  EXPECT_THROW(listeningTcpSocket(port), IoError);
  // The top-level name .invalid is reserved, so it never resolves on a properly behaving network.
  EXPECT_THROW(resolve("no-such-host.invalid", 1), IoError);
}

TEST(SocketIo, FindsIpv4AndIpv6AddressesAndTheirMulticastGroups) {
  const struct {
    const char* host;
    const char* text;
    bool multicast;
  } cases[] = {
      {"127.0.0.1", "127.0.0.1:20081", false}, {"239.255.50.83", "239.255.50.83:20081", true},
      {"::1", "[::1]:20081", false},           {"ff02::1", "[ff02::1]:20081", true},
      {"::ffff:127.0.0.1", "[::ffff:127.0.0.1]:20081", false},
  };
  for (const auto& c : cases) {
    const NetworkAddress address = resolve(c.host, 20081);
    EXPECT_EQ(address.text, c.text);
    EXPECT_EQ(isMulticastGroup(address), c.multicast) << c.host;
  }
  // An IPv6 address may shorten a run of zeros with "::" just once.
  EXPECT_THROW(resolve("::1::2", 1), IoError);
}

}  // namespace
}  // namespace mfi::send
