/*
 * Checks LineSender against real sockets on the local machine. A test takes ports from freePort,
 * opens listening sockets on them as displays, builds a sender for their addresses and compares
 * the bytes that arrive. Everything runs on one thread, so the displays have to listen before the
 * sender is built, and waits for data are bounded by kPatience. Failures to reach a display must
 * surface as an IoError from the constructor.
 */
#include "tools/send/line_sender.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>
#include "free_port.h"

namespace mfi::send {
namespace {

// Applies to each single wait, not to a whole read.
constexpr std::chrono::milliseconds kPatience{5000};

// The bytes that arrive on `socket` until `wanted` of them have come or nothing more comes.
std::string readUpTo(const Socket& socket, std::size_t wanted) {
  std::string bytes;
  std::array<char, 256> buffer{};
  // One receive may bring more than is still wanted, and the surplus is kept, so the result can be
  // longer than `wanted`. After a timeout it is shorter.
  while (bytes.size() < wanted && waitReadable({&socket}, kPatience)[0]) {
    const Received received = receiveSome(socket, buffer);
    // A closed connection stays readable, so without this the loop would not end.
    if (received.status == Received::Status::Closed) break;
    bytes.append(buffer.data(), received.size);
  }
  return bytes;
}

TEST(LineSender, SendsEachLineToEveryDisplayOverUdp) {
  const int first = freePort(SOCK_DGRAM);
  const int second = freePort(SOCK_DGRAM);
  const Socket left = listeningUdpSocket(first);
  const Socket right = listeningUdpSocket(second);
  // One address is numeric and the other a name, so resolving names is covered too.
  LineSender sender(Transport::Udp, {{"127.0.0.1", first}, {"localhost", second}}, LineSender::Clock::now());
  sender.send("1 2 $");
  for (const Socket* display : {&left, &right}) EXPECT_EQ(readUpTo(*display, 5), "1 2 $");
}

TEST(LineSender, SendsEachLineWithItsLineEndToEveryDisplayOverTcp) {
  const int first = freePort(SOCK_STREAM);
  const int second = freePort(SOCK_STREAM);
  const Socket left = listeningTcpSocket(first);
  const Socket right = listeningTcpSocket(second);
  // The system completes a connection to a listening socket before it is accepted, so the sender
  // can connect and send although acceptConnection comes later.
  LineSender sender(Transport::Tcp, {{"127.0.0.1", first}, {"127.0.0.1", second}}, LineSender::Clock::now());
  sender.send("1 2 $");
  sender.send("3 $");
  for (const Socket* listener : {&left, &right}) {
    ASSERT_TRUE(waitReadable({listener}, kPatience)[0]);
    const std::optional<Socket> connection = acceptConnection(*listener);
    ASSERT_TRUE(connection);
    EXPECT_EQ(readUpTo(*connection, 10), "1 2 $\r\n3 $\r\n");
  }
}

TEST(LineSender, GivesUpNamingTheDisplaysThatDoNotListen) {
  const int listening = freePort(SOCK_STREAM);
  // freePort closes its socket again, and nothing is opened on this port.
  const int absent = freePort(SOCK_STREAM);
  const Socket display = listeningTcpSocket(listening);
  try {
    LineSender(Transport::Tcp, {{"127.0.0.1", listening}, {"127.0.0.1", absent}}, LineSender::Clock::now());
    FAIL() << "no display listens on " << absent;
  } catch (const IoError& error) {
    const std::string message = error.what();
    // The absent display must be named and the listening one must not.
    EXPECT_NE(message.find("127.0.0.1:" + std::to_string(absent)), std::string::npos) << message;
    EXPECT_EQ(message.find("127.0.0.1:" + std::to_string(listening)), std::string::npos) << message;
  }
}

TEST(LineSender, AMulticastGroupIsReachedOverUdpOnly) {
  const auto start = LineSender::Clock::now();
  try {
    // With a minute allowed, the check against kPatience below tells an immediate refusal from one
    // that came after waiting.
    LineSender(Transport::Tcp, {{"239.255.50.83", 20081}}, start + std::chrono::seconds(60));
    FAIL() << "TCP to a multicast group was taken";
  } catch (const IoError& error) {
    EXPECT_NE(std::string(error.what()).find("--udp"), std::string::npos) << error.what();
  }
  EXPECT_LT(LineSender::Clock::now() - start, kPatience) << "it waited for a group to accept a connection";
  // No socket joins the group: UDP needs no receiver, so what counts is that sending does not
  // throw.
  LineSender sender(Transport::Udp, {{"239.255.50.83", freePort(SOCK_DGRAM)}}, start);
  EXPECT_NO_THROW(sender.send("1 2 $"));
}

}  // namespace
}  // namespace mfi::send
