/*
 * Exercises the socket helpers against each other over loopback, with ports from freePort. The
 * cases separate three outcomes that callers must tell apart: nothing there yet, data or a closed
 * connection, and a real error. The first two come back as statuses or empty optionals, the last
 * as an IoError.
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
  // A zero timeout turns the wait into a mere look, with one answer per socket in the order given.
  EXPECT_EQ(waitReadable({&udp, &tcp}, std::chrono::milliseconds(0)), (std::vector<bool>{false, false}));
  // A datagram to a port where nothing listens is dropped, as the network would.
  const Socket sender = openUdpSocket();
  EXPECT_NO_THROW(sendDatagram(sender, resolve("127.0.0.1", freePort(SOCK_DGRAM)), "1 $"));
  // A refused connection is an empty result, so a caller can simply try again.
  EXPECT_FALSE(connectTcp(resolve("127.0.0.1", freePort(SOCK_STREAM))));
}

TEST(SocketIo, AConnectionReadsItsBytesThenItsEnd) {
  const int port = freePort(SOCK_STREAM);
  const Socket listener = listeningTcpSocket(port);
  std::optional<Socket> client = connectTcp(resolve("localhost", port));
  ASSERT_TRUE(client);
  ASSERT_TRUE(waitReadable({&listener}, kPatience)[0]);
  const std::optional<Socket> server = acceptConnection(listener);
  ASSERT_TRUE(server);
  sendAll(*client, "1 2 $\r\n", "test");
  // Closes the client while its bytes may still be unread; they must arrive first, and the end
  // after them.
  client.reset();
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
  // Kept in a variable so that the port stays taken during the second attempt.
  const Socket first = listeningTcpSocket(port);
  EXPECT_THROW(listeningTcpSocket(port), IoError);
  // The .invalid domain is reserved and never resolves.
  EXPECT_THROW(resolve("no-such-host.invalid", 1), IoError);
}

}  // namespace
}  // namespace mfi::send
