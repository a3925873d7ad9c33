// The stream of frames: what each browser is sent, and that a slow one
// neither gets a backlog nor holds the others back.

#include "server_test_support.h"

#include <vector>

namespace mfi::test {
namespace {

TEST(FrameStream, SendsTheWholeFrameFirstAndThenWhatChanged) {
  RunningServer running;
  running.server.publish(std::make_shared<NumberedFrame>(1, 1));
  StreamClient client(running);
  ASSERT_FALSE(client.error) << client.error.message();
  // "W1" is frame 1 sent whole, and "C1>2" below is the change from frame 1 to frame 2. Each
  // publish is followed by its read, so each change starts from the frame just before.
  EXPECT_EQ(client.read(), "W1");
  running.server.publish(std::make_shared<NumberedFrame>(2, 2));
  EXPECT_EQ(client.read(), "C1>2");
  running.server.publish(std::make_shared<NumberedFrame>(3, 3));
  EXPECT_EQ(client.read(), "C2>3");

  StreamClient later(running);
  EXPECT_EQ(later.read(), "W3") << "a browser that joins gets the newest frame whole";
}

TEST(FrameStream, AStillPictureSendsOnlyTheKeepAlive) {
  BrowserServerOptions options = TestOptions();
  options.keepAliveInterval = 200ms;
  RunningServer running(options);
  running.server.publish(std::make_shared<NumberedFrame>(1, 7));
  StreamClient client(running);
  ASSERT_EQ(client.read(), "W1");
  const auto start = std::chrono::steady_clock::now();
  // The frame numbers go up but the content stays 7, so these 59 frames hold no change to send.
  for (int number = 2; number <= 60; ++number) running.server.publish(std::make_shared<NumberedFrame>(number, 7));
  EXPECT_EQ(client.read(), kKeepAlive);
  EXPECT_EQ(client.read(), kKeepAlive);
  const auto twoKeepAlives = std::chrono::steady_clock::now() - start;
  // Two intervals make 400 ms, but the first may have begun before `start` was taken, so the bound
  // is lower. Keep-alives sent once per frame would arrive far sooner.
  EXPECT_GE(twoKeepAlives, 300ms);
  running.server.publish(std::make_shared<NumberedFrame>(61, 8));
  EXPECT_EQ(client.read(), "C60>61") << "the change is against the last frame, sent or not";
}

TEST(FrameStream, ABrowserThatReadsNothingForFiveSecondsGetsTheCurrentFrameWhileTheOthersKeepUp) {
  RunningServer running;
  // Frames of 4 kB at 60 a second: five seconds of them would fill the
  // socket buffers between many times over.
  FramePublisher publisher(running.server, 60, 4000);
  StreamClient stalled(running);
  std::vector<std::unique_ptr<StreamClient>> others;
  for (int i = 0; i < 3; ++i) others.push_back(std::make_unique<StreamClient>(running));
  // Makes sure that the stalled browser was being fed before it stops reading.
  ASSERT_GE(stalled.readUntilFrame(1), 1);

  std::atomic<bool> stop{false};
  // Sized once and never grown, because atomics cannot be moved. Each reader thread uses only its
  // own client and its own counter.
  std::vector<std::atomic<int>> received(others.size());
  const int publishedAtStall = publisher.published();
  std::vector<std::thread> readers;
  for (std::size_t i = 0; i < others.size(); ++i) {
    readers.emplace_back([&, i] {
      while (!stop) {
        if (others[i]->read()) ++received[i];
      }
    });
  }
  std::this_thread::sleep_for(5s);
  const int publishedAtResume = publisher.published();
  std::vector<int> receivedAtResume;
  for (const auto& count : received) receivedAtResume.push_back(count);

  // What the stalled browser reads before it is current: what the sockets
  // between held, never the five seconds it missed.
  const auto resumed = std::chrono::steady_clock::now();
  int messages = 0;
  for (;;) {
    const std::optional<std::string> message = stalled.read();
    ASSERT_TRUE(message);
    ++messages;
    // The browser is current once it gets a frame at least as new as the last one published when
    // it resumed.
    if (FrameNumberOf(*message) >= publishedAtResume) break;
  }
  const auto caughtUp = std::chrono::steady_clock::now() - resumed;
  EXPECT_LT(caughtUp, 1s);
  // Five seconds at 60 a second are about 300 frames missed, so the limit of 150 messages is half
  // of a full backlog.
  EXPECT_LT(messages, 5 * 60 / 2) << "it was sent a backlog of the frames it missed";

  std::this_thread::sleep_for(1s);
  // Counted before `stop` is set, so the readers are still running for every frame that this
  // includes.
  const int publishedAfterResume = publisher.published() - publishedAtResume;
  stop = true;
  for (std::size_t i = 0; i < others.size(); ++i) {
    // Each reader waits for one more message before it can stop.
    readers[i].join();
    // A browser that keeps up gets nearly every frame while another
    // stalls, and after.
    EXPECT_GT(receivedAtResume[i], (publishedAtResume - publishedAtStall) * 3 / 4) << "browser " << i;
    // With about 60 frames in the second after the stall, a reader must have got more than 45 of
    // them.
    EXPECT_GT(received[i] - receivedAtResume[i], publishedAfterResume * 3 / 4) << "browser " << i;
  }
}

TEST(FrameStream, MessagesMayBeCompressed) {
  BrowserServerOptions compressing = TestOptions();
  compressing.compressStream = true;
  RunningServer running(compressing);
  running.server.publish(std::make_shared<NumberedFrame>(1, 1, 5000));
  StreamClient compressed(running, true);
  ASSERT_FALSE(compressed.error) << compressed.error.message();
  // The client offers compression in both halves of this test. Here the server's answer has to
  // accept it, and below, with the option off, it has to leave the extension out.
  EXPECT_NE(compressed.response[http::field::sec_websocket_extensions].find("permessage-deflate"), beast::string_view::npos);
  const std::optional<std::string> message = compressed.read();
  ASSERT_TRUE(message);
  // The 5000 spaces are the padding asked for in the frame. Beast inflates the message while
  // reading, so the text must come out complete.
  EXPECT_EQ(*message, "W1" + std::string(5000, ' '));

  BrowserServerOptions options = TestOptions();
  options.compressStream = false;
  RunningServer plain(options);
  StreamClient uncompressed(plain, true);
  ASSERT_FALSE(uncompressed.error);
  EXPECT_TRUE(uncompressed.response[http::field::sec_websocket_extensions].empty());
}

TEST(FrameStream, BrowsersPastTheLimitAreToldWhyAndTheNextOneGetsIn) {
  BrowserServerOptions options = TestOptions();
  options.streamLimit = 16;
  RunningServer running(options);
  running.server.publish(std::make_shared<NumberedFrame>(1, 1));
  std::vector<std::unique_ptr<StreamClient>> clients;
  for (int i = 0; i < 16; ++i) {
    clients.push_back(std::make_unique<StreamClient>(running));
    // Reading the frame shows that each browser up to the limit is really served, not just
    // connected.
    ASSERT_EQ(clients.back()->read(), "W1") << "browser " << i;
  }
  EXPECT_EQ(running.server.streamCount(), 16);

  StreamClient refused(running);
  ASSERT_FALSE(refused.error) << "the refusal is a message the page can show, not a failed handshake";
  // The handshake succeeds and the refusal follows as a close frame, so the error and the reason
  // can be checked only after this read.
  EXPECT_FALSE(refused.read());
  EXPECT_EQ(refused.error, websocket::error::closed);
  EXPECT_EQ(refused.socket.reason().code, websocket::close_code::try_again_later);
  EXPECT_EQ(std::string(refused.socket.reason().reason.data(), refused.socket.reason().reason.size()),
            "This display already feeds 16 browsers, as many as it was started for (--web-clients).");
  EXPECT_EQ(running.server.streamCount(), 16);

  // A refused browser that never answers the close does not linger.
  StreamClient silent(running);
  ASSERT_FALSE(silent.error);
  const auto refusedAt = std::chrono::steady_clock::now();
  // Reading from the layer below the WebSocket takes the close frame as plain bytes, so Beast
  // never sees it and never answers. The loop ends only when the server gives up waiting and
  // closes the connection itself.
  char sink[256];
  beast::error_code error;
  while (!error) silent.socket.next_layer().read_some(asio::buffer(sink), error);
  EXPECT_EQ(error, asio::error::eof);
  EXPECT_LT(std::chrono::steady_clock::now() - refusedAt, 4s);

  clients.front()->socket.close(websocket::close_code::normal);
  clients.erase(clients.begin());
  // The server notices the departure on its own thread. Without this wait the next browser could
  // arrive while 16 are still counted and be refused.
  ASSERT_TRUE(Eventually([&] { return running.server.streamCount() == 15; }));
  StreamClient next(running);
  EXPECT_EQ(next.read(), "W1");
  EXPECT_EQ(running.server.streamCount(), 16);
}

}  // namespace
}  // namespace mfi::test
