// Each message leaves in one piece, at once: written whole, with Nagle's
// wait switched off. A message written as a header and then its payload,
// or held back until the browser acknowledges the one before, waits a
// round trip and more.

#include "server_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>

#include <cstdint>
#include <filesystem>

namespace mfi::test {
namespace {

#if defined(__linux__)

// Linux's tcp_info goes on past the part glibc declares, and linux/tcp.h,
// which declares the rest, cannot be included beside <netinet/tcp.h>.
struct LinuxTcpInfo {
  tcp_info glibcPart;
  std::uint64_t pacingRate;
  std::uint64_t maxPacingRate;
  std::uint64_t bytesAcked;
  std::uint64_t bytesReceived;
  std::uint32_t segmentsOut;
  std::uint32_t segmentsIn;
  std::uint32_t notSentBytes;
  std::uint32_t minRoundTrip;
  std::uint32_t dataSegmentsIn;
  std::uint32_t dataSegmentsOut;
};

// The TCP segments with data this end has received; none where the system does not count them.
std::uint32_t DataSegmentsIn(int socket) {
  LinuxTcpInfo info{};
  socklen_t size = sizeof info;
  if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 || size < sizeof info) return 0;
  return info.dataSegmentsIn;
}

// Makes the next acknowledgements wait (up to 40 ms), as a phone's often do:
// a server that waits for one before sending more then sends late, and
// several messages in one piece.
void AcknowledgeLate(int socket) {
  const int off = 0;
  setsockopt(socket, IPPROTO_TCP, TCP_QUICKACK, &off, sizeof off);
}

std::uint16_t PortOf(const sockaddr_in& address) { return ntohs(address.sin_port); }

// The server's end of the connection `client` opened to `serverPort`: the
// server runs in this process, so its socket is one of this process's
// descriptors. -1 when none is.
int ServerEndOf(int client, std::uint16_t serverPort) {
  sockaddr_in clientEnd{};
  socklen_t size = sizeof clientEnd;
  if (getsockname(client, reinterpret_cast<sockaddr*>(&clientEnd), &size) != 0) return -1;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int descriptor = -1;
    try {
      descriptor = std::stoi(entry.path().filename().string());
    } catch (const std::exception&) {
      continue;
    }
    sockaddr_in local{};
    sockaddr_in peer{};
    socklen_t localSize = sizeof local;
    socklen_t peerSize = sizeof peer;
    if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET ||
        getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) {
      continue;
    }
    if (PortOf(local) == serverPort && PortOf(peer) == PortOf(clientEnd)) return descriptor;
  }
  return -1;
}

TEST(StreamWrites, TheServersEndOfAStreamSendsWithoutNaglesWait) {
  RunningServer running;
  running.server.publish(std::make_shared<NumberedFrame>(1, 1));
  StreamClient client(running);
  ASSERT_EQ(client.read(), "W1");
  const int serverEnd = ServerEndOf(client.socket.next_layer().native_handle(), running.server.port());
  ASSERT_GE(serverEnd, 0) << "the server's end of the stream is not among this process's descriptors";
  int noDelay = 0;
  socklen_t size = sizeof noDelay;
  ASSERT_EQ(getsockopt(serverEnd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
  EXPECT_NE(noDelay, 0);
}

TEST(StreamWrites, EachMessageArrivesAsOnePieceEvenWhenAcknowledgementsWait) {
  constexpr int kFrames = 40;
  // Well within one segment on loopback, which holds about 64 kB.
  constexpr std::size_t kPadding = 600;
  RunningServer running;
  running.server.publish(std::make_shared<NumberedFrame>(1, 1, kPadding));
  StreamClient client(running);
  ASSERT_FALSE(client.error) << client.error.message();
  const int socket = client.socket.next_layer().native_handle();
  ASSERT_EQ(FrameNumberOf(client.read().value_or("")), 1);
  const std::uint32_t before = DataSegmentsIn(socket);
  if (before == 0) GTEST_SKIP() << "this system does not count the segments a socket receives";

  for (int number = 2; number <= kFrames; ++number) {
    AcknowledgeLate(socket);
    running.server.publish(std::make_shared<NumberedFrame>(number, number, kPadding));
    // Spaced out, so that each frame is sent before the next is published.
    std::this_thread::sleep_for(5ms);
  }
  int messages = 0;
  for (int frame = 1; frame < kFrames; ++messages) {
    const std::optional<std::string> message = client.read();
    ASSERT_TRUE(message) << client.error.message();
    frame = std::max(frame, FrameNumberOf(*message));
  }
  const std::uint32_t segments = DataSegmentsIn(socket) - before;
  // The kernel may cut a write in two now and then (a few in 40 here); a
  // header and its payload written apart would be two pieces every time,
  // and messages held for an acknowledgement would share pieces.
  EXPECT_GE(segments, static_cast<std::uint32_t>(messages)) << "messages were held back and sent together";
  EXPECT_LT(segments, static_cast<std::uint32_t>(messages) * 3 / 2) << "messages were written in several pieces";
}

#endif

}  // namespace
}  // namespace mfi::test
