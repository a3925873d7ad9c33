// Requests and streams that break the rules: each is refused or cut off,
// and the server goes on serving everyone else.

#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include "server_test_support.h"

#include <cstdint>
#include <vector>

namespace mfi::test {
namespace {

// Encode puts an opcode into the low four bits of a frame's first byte. The malformed cases below
// also use 0x3 and 0xB, which have no meaning assigned.
constexpr std::uint8_t kContinuation = 0x0, kText = 0x1, kBinary = 0x2, kClose = 0x8, kPing = 0x9, kPong = 0xA;

// A WebSocket frame as a client writes it, correct or not.
struct RawFrame {
  std::uint8_t opcode = kBinary;
  std::string payload;
  bool fin = true;
  std::uint8_t reservedBits = 0;
  bool masked = true;
  // A length to claim instead of the payload's own.
  std::optional<std::uint64_t> claimedLength;
};

// These helpers take the frame by value and return the altered copy, so they can be nested around
// a temporary, as in `Unmasked(Frame(kBinary, "unmasked"))`.
RawFrame Frame(std::uint8_t opcode, std::string payload) { return {opcode, std::move(payload), true, 0, true, std::nullopt}; }
RawFrame Unfinished(RawFrame frame) { return frame.fin = false, frame; }
RawFrame Unmasked(RawFrame frame) { return frame.masked = false, frame; }
RawFrame WithReservedBits(RawFrame frame, std::uint8_t bits) { return frame.reservedBits = bits, frame; }
// The payload stays empty, so Encode writes a header that announces `length` bytes and nothing
// after it.
RawFrame Claiming(std::uint64_t length) { return {kBinary, "", true, 0, true, length}; }

std::string Encode(const RawFrame& frame) {
  std::string bytes;
  // An ordinary binary frame starts with 0x82: 0x80 for the final fragment, 2 for the opcode.
  // Reserved bits of 4 add 0x40, which gives 0xC2.
  bytes += static_cast<char>((frame.fin ? 0x80 : 0) | (frame.reservedBits << 4) | frame.opcode);
  const std::uint64_t length = frame.claimedLength.value_or(frame.payload.size());
  const char mask = frame.masked ? static_cast<char>(0x80) : 0;
  // The length takes the shortest of three forms: 7 bits, or the marker 126 with two bytes, or 127
  // with eight, high byte first. A masked payload of 126 bytes thus gives 0xFE 0x00 0x7E. The
  // claimed length goes in here, while the loop below still writes just the payload there is.
  if (length < 126) {
    bytes += static_cast<char>(mask | static_cast<char>(length));
  } else if (length <= 0xFFFF) {
    bytes += static_cast<char>(mask | 126);
    for (int shift = 8; shift >= 0; shift -= 8) bytes += static_cast<char>((length >> shift) & 0xFF);
  } else {
    bytes += static_cast<char>(mask | 127);
    for (int shift = 56; shift >= 0; shift -= 8) bytes += static_cast<char>((length >> shift) & 0xFF);
  }
  // A fixed key will do, because the receiver unmasks with whichever key the frame carries. An
  // unmasked frame has neither the key nor the XOR.
  const std::string key = "\x12\x34\x56\x78";
  if (frame.masked) bytes += key;
  for (std::size_t i = 0; i < frame.payload.size(); ++i) {
    bytes += frame.masked ? static_cast<char>(frame.payload[i] ^ key[i % 4]) : frame.payload[i];
  }
  return bytes;
}

// A stream opened by hand, so that what follows can break the rules.
struct RawStream {
  explicit RawStream(const RunningServer& running) : socket(Connect(context, running.server.port())) {
    const std::string handshake = "GET /stream HTTP/1.1\r\nHost: " + running.host() + "\r\nOrigin: " + running.origin() +
                                  "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    asio::write(socket, asio::buffer(handshake));
    beast::error_code error;
    // The read may take in bytes past the blank line. Only the head is consumed below, so those
    // bytes stay in `received`. After a failed read the head does not start with the 101 status,
    // and `upgraded` stays false, which the tests assert on before they send anything.
    asio::read_until(socket, received, "\r\n\r\n", error);
    const std::string head(static_cast<const char*>(received.data().data()), received.data().size());
    upgraded = head.starts_with("HTTP/1.1 101");
    received.consume(head.find("\r\n\r\n") + 4);
  }

  // Write errors are dropped because the server may cut the connection while a long flood is still
  // being written. closedWithin gives the verdict.
  void send(const std::string& bytes) {
    beast::error_code ignored;
    asio::write(socket, asio::buffer(bytes), ignored);
  }

  // Whether the server closes the connection within `timeout`: reads, and
  // throws away, everything until it does.
  bool closedWithin(std::chrono::milliseconds timeout) {
    LimitReads(socket, timeout);
    // The clock is looked at between reads, so this deadline stops a server that keeps sending,
    // not a single read that blocks.
    const auto until = std::chrono::steady_clock::now() + timeout;
    char sink[4096];
    while (std::chrono::steady_clock::now() < until) {
      beast::error_code error;
      socket.read_some(asio::buffer(sink), error);
      // A reset counts as closing too: TCP sends one instead of an orderly end when a socket is
      // closed with input still unread, which is likely after a flood. Other errors mean that the
      // connection was not seen to close.
      if (error == asio::error::eof || error == asio::error::connection_reset) return true;
      if (error) return false;
    }
    return false;
  }

  // Must stay declared before `socket`: members are initialised in this order, and the socket is
  // connected on this context and must be destroyed before it.
  asio::io_context context;
  tcp::socket socket;
  asio::streambuf received;
  bool upgraded = false;
};

// While the test runs, a browser that behaves keeps getting frames.
struct WellBehavedBrowser {
  explicit WellBehavedBrowser(const RunningServer& running) : client(running) {}
  // Whether it still gets frames as they are published.
  bool stillFed(BrowserServer& server, int& number) {
    // make_shared takes both arguments by reference, so both give the value after the increment.
    // The caller's `number` goes up with every call, so each published frame has a new number and
    // new content, and a frame left over from an earlier call cannot pass for this one.
    server.publish(std::make_shared<NumberedFrame>(++number, number));
    return client.readUntilFrame(number) == number;
  }
  StreamClient client;
};

TEST(BadRequests, AHugeHeaderIsRefusedAndTheServerGoesOn) {
  RunningServer running;
  asio::io_context context;
  tcp::socket socket = Connect(context, running.server.port());
  const std::string request = "GET / HTTP/1.1\r\nHost: " + running.host() + "\r\nCookie: " + std::string(1 << 20, 'x') + "\r\n\r\n";
  beast::error_code error;
  asio::write(socket, asio::buffer(request), error);
  // The server may answer and close before it has all of it.
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(socket, buffer, response, error);
  // A connection closed with part of the megabyte unread may be reset, which can lose the answer
  // on its way. The status is therefore checked only if it arrived, and the second request is what
  // shows that the server still works.
  if (!error) {
    EXPECT_EQ(response.result(), http::status::request_header_fields_too_large);
  }
  const auto next = Fetch(running.server.port(), http::verb::get, "/", running.host());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->result(), http::status::ok);
}

TEST(BadRequests, GarbageIsABadRequest) {
  RunningServer running;
  // The last request needs its explicit length of 8: it begins with a zero byte, where a plain C
  // string would end.
  for (const std::string& request : {std::string("HELLO\r\n\r\n"), std::string("GET / HTTP/9.9\r\n\r\n"),
                                     std::string("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: -5\r\n\r\n"),
                                     std::string("\0\1\2\3\r\n\r\n", 8)}) {
    asio::io_context context;
    tcp::socket socket = Connect(context, running.server.port());
    asio::write(socket, asio::buffer(request));
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    beast::error_code error;
    http::read(socket, buffer, response, error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(response.result(), http::status::bad_request);
  }
}

TEST(BadRequests, AStreamFromAnotherOriginOrForAnotherHostIsRefused) {
  RunningServer running;
  running.server.publish(std::make_shared<NumberedFrame>(1, 1));
  const std::string port = std::to_string(running.server.port());
  struct Case {
    std::string host;
    std::optional<std::string> origin;
  };
  // An origin must match in host and port, so one port higher is already foreign, and a missing
  // origin is no better than a wrong one. In the last case origin and host agree with each other,
  // so only the check of the host itself can refuse it.
  const Case cases[] = {
      {running.host(), "http://evil.example"},
      {running.host(), "http://127.0.0.1:" + std::to_string(running.server.port() + 1)},
      {running.host(), "null"},
      {running.host(), std::nullopt},
      {"evil.example:" + port, "http://evil.example:" + port},
  };
  for (const Case& c : cases) {
    StreamClient client(running.server.port(), c.host, c.origin);
    EXPECT_EQ(client.error, websocket::error::upgrade_declined) << c.host << " from " << c.origin.value_or("nowhere");
    EXPECT_EQ(client.response.result(), http::status::forbidden);
  }
  // Refused handshakes must not take up stream places. The page's own origin then still gets the
  // frame published at the start.
  EXPECT_EQ(running.server.streamCount(), 0);
  StreamClient own(running);
  EXPECT_EQ(own.read(), "W1");
}

TEST(BadRequests, MalformedFramesEndTheStream) {
  RunningServer running;
  WellBehavedBrowser browser(running);
  int number = 0;
  // Each case breaks one rule. A control frame may carry 125 bytes at most, so 126 is one too
  // many, and it may not be fragmented. A close payload starts with a two-byte code, so a single
  // byte is too short. In the text, 0xC3 opens a two-byte UTF-8 character that 0x28 cannot
  // continue. The two claims lie on either side of the largest length allowed, whose top bit must
  // be zero.
  const RawFrame cases[] = {
      Unmasked(Frame(kBinary, "unmasked")),
      WithReservedBits(Frame(kBinary, "reserved bits"), 4),
      Frame(0x3, "reserved opcode"),
      Frame(0xB, "reserved control opcode"),
      Frame(kPing, std::string(126, 'p')),
      Unfinished(Frame(kPing, "fragmented ping")),
      Frame(kContinuation, "continuation of nothing"),
      Frame(kClose, "x"),
      Frame(kText, "\xC3\x28"),
      Claiming(0x7FFFFFFFFFFFFFFFull),
      Claiming(0x8000000000000000ull),
  };
  for (const RawFrame& frame : cases) {
    // A new stream for each case, since the one before has been ended. Asserting the upgrade first
    // makes sure that it is the frame, not the handshake, that closes it.
    RawStream stream(running);
    ASSERT_TRUE(stream.upgraded);
    stream.send(Encode(frame));
    EXPECT_TRUE(stream.closedWithin(3s)) << "opcode " << int(frame.opcode) << " \"" << frame.payload << '"';
    EXPECT_TRUE(browser.stillFed(running.server, number));
  }
}

TEST(BadRequests, AMessageLargerThanABrowserSendsEndsTheStream) {
  RunningServer running;
  StreamClient client(running);
  client.socket.write(asio::buffer(std::string(17, 'a')));
  EXPECT_FALSE(client.read());
  // The reason is filled in by the close frame that the failed read above received, so the order
  // matters.
  EXPECT_EQ(client.socket.reason().code, websocket::close_code::too_big);

  // One claiming a gigabyte is not waited for.
  RawStream claimed(running);
  // Only 14 bytes go out: two of header, eight of length and four of key. The server has to decide
  // from the claim alone, as no payload ever follows.
  claimed.send(Encode(Claiming(1ull << 30)));
  EXPECT_TRUE(claimed.closedWithin(3s));
}

TEST(BadRequests, FloodsAreCutOff) {
  RunningServer running;
  WellBehavedBrowser browser(running);
  int number = 0;
  struct Case {
    const char* name;
    RawFrame first;
    RawFrame repeated;
  };
  // Every frame here is legal by itself; only their number is not. The fragments belong to one
  // message that never finishes and stays at zero bytes, so a limit on message size alone would
  // not stop them.
  const Case cases[] = {
      {"small messages", Frame(kBinary, "ack"), Frame(kBinary, "ack")},
      {"pings", Frame(kPing, ""), Frame(kPing, "")},
      {"pongs", Frame(kPong, ""), Frame(kPong, "")},
      {"empty continuation fragments", Unfinished(Frame(kBinary, "")), Unfinished(Frame(kContinuation, ""))},
  };
  for (const Case& c : cases) {
    RawStream stream(running);
    ASSERT_TRUE(stream.upgraded);
    // With the first frame this makes 20,001 frames in one string, for example 9 bytes each and
    // 180,009 in all for "ack".
    std::string flood = Encode(c.first);
    for (int i = 0; i < 20'000; ++i) flood += Encode(c.repeated);
    stream.send(flood);
    EXPECT_TRUE(stream.closedWithin(3s)) << c.name;
    EXPECT_TRUE(browser.stillFed(running.server, number)) << c.name;
  }
}

TEST(BadRequests, APingFloodThatReadsNothingIsCutOff) {
  RunningServer running;
  WellBehavedBrowser browser(running);
  int number = 0;
  RawStream stream(running);
  ASSERT_TRUE(stream.upgraded);
  // Pings, and pongs to them never read, for as long as the server takes them.
  stream.socket.non_blocking(true);
  const std::string ping = Encode(Frame(kPing, "ping"));
  std::string pings;
  for (int i = 0; i < 1000; ++i) pings += ping;
  bool cutOff = false;
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (!cutOff && std::chrono::steady_clock::now() < until) {
    beast::error_code error;
    stream.socket.write_some(asio::buffer(pings), error);
    // A full send buffer only means that the server is not reading at the moment; any other error
    // means that the connection is gone.
    cutOff = error && error != asio::error::would_block;
    if (error == asio::error::would_block) std::this_thread::sleep_for(10ms);
  }
  // If no write failed within five seconds, the socket goes back to blocking and closedWithin
  // reads off what has piled up, to find the end behind it.
  EXPECT_TRUE(cutOff || (stream.socket.non_blocking(false), stream.closedWithin(3s)));
  EXPECT_TRUE(browser.stillFed(running.server, number));
  // The client may see its connection cut before the server's thread has counted it gone.
  Eventually([&] { return running.server.streamCount() == 1; });
  // The one stream left is `browser`. The result of the wait is not used, so that a wrong count is
  // reported here with its value.
  EXPECT_EQ(running.server.streamCount(), 1);
}

TEST(BadRequests, IdleConnectionsAreCappedAndTimedOut) {
  BrowserServerOptions options = TestOptions();
  options.pageConnectionLimit = 4;
  options.idleTimeout = 500ms;
  RunningServer running(options);
  asio::io_context context;
  std::vector<tcp::socket> idle;
  // Twice as many connections as the limit allows, none of which sends a request.
  for (int i = 0; i < 8; ++i) idle.push_back(Connect(context, running.server.port()));
  ASSERT_TRUE(Eventually([&] { return running.server.pageConnectionCount() == 4; }, 2s));
  const auto page = Fetch(running.server.port(), http::verb::get, "/", running.host());
  ASSERT_TRUE(page) << "the connection idle longest makes way for one that asks";
  EXPECT_EQ(page->result(), http::status::ok);
  // The clients in `idle` are still open on this side, so the count can reach zero only by the
  // server dropping them, which the 500 ms timeout lets it do well within the two seconds.
  EXPECT_TRUE(Eventually([&] { return running.server.pageConnectionCount() == 0; }, 2s));
}

}  // namespace
}  // namespace mfi::test
