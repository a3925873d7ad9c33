#pragma once
// What the browser-server tests share: frames that say which they are, a
// server on loopback with a few files, a stand-in for the frame loop, and
// clients on Beast's own client side (raw sockets where a client must break
// the rules).

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/socket.h>
#include <sys/time.h>
#endif

#include <atomic>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "web/browser_server.h"

namespace mfi::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

// A frame numbered in publishing order. Its whole message is "W<number>",
// its change message "C<number of the frame it changes>><number>", each
// padded with `padding` spaces; frames with the same look have no change
// between them.
class NumberedFrame : public StreamFrame {
 public:
  NumberedFrame(int number, int look, std::size_t padding = 0)
      : number_(number), look_(look), padding_(padding), whole_("W" + std::to_string(number) + std::string(padding, ' ')) {}

  std::string_view wholeMessage() const override { return whole_; }
  std::optional<std::string> changeMessage(const StreamFrame& previous) const override {
    const auto& numbered = static_cast<const NumberedFrame&>(previous);
    if (numbered.look_ == look_) return std::nullopt;
    return "C" + std::to_string(numbered.number_) + ">" + std::to_string(number_) + std::string(padding_, ' ');
  }

 private:
  int number_;
  int look_;
  std::size_t padding_;
  std::string whole_;
};

// The number of the frame a message brings the browser to; -1 for any other message.
inline int FrameNumberOf(std::string_view message) {
  if (message.empty() || (message[0] != 'W' && message[0] != 'C')) return -1;
  std::string_view digits = message.substr(1);
  if (message[0] == 'C') digits = digits.substr(digits.find('>') + 1);
  int number = -1;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return number;
}

inline constexpr std::string_view kKeepAlive = "K";
inline constexpr std::string_view kPage = "<!doctype html><title>page</title>";
inline constexpr std::string_view kPicture = "\x89PNG picture bytes";

inline ServedFiles TestFiles() {
  ServedFiles files;
  files.add("/", "text/html; charset=utf-8", std::string(kPage), Caching::kRevalidate);
  files.add("/index.html", "text/html; charset=utf-8", std::string(kPage), Caching::kRevalidate);
  files.add("/artwork/ADI_pitch.png", "image/png", std::string(kPicture), Caching::kKeep);
  return files;
}

inline BrowserServerOptions TestOptions() {
  BrowserServerOptions options;
  options.address = "127.0.0.1";
  options.keepAliveMessage = std::string(kKeepAlive);
  options.addedHostNames = {"cockpit.example"};
  return options;
}

// A server on a free loopback port.
struct RunningServer {
  explicit RunningServer(BrowserServerOptions options = TestOptions()) : server(std::move(options), TestFiles()) {
    const std::optional<std::string> failure = server.start();
    EXPECT_FALSE(failure) << *failure;
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(server.port()); }
  std::string origin() const { return "http://" + host(); }

  BrowserServer server;
};

// The frame loop's stand-in: publishes a new frame `rate` times a second,
// each one looking different, until destroyed.
class FramePublisher {
 public:
  FramePublisher(BrowserServer& server, int rate, std::size_t padding = 0)
      : thread_([this, &server, rate, padding] {
          while (!stop_) {
            const int number = ++published_;
            server.publish(std::make_shared<NumberedFrame>(number, number, padding));
            std::this_thread::sleep_for(std::chrono::microseconds(1'000'000 / rate));
          }
        }) {}
  ~FramePublisher() {
    stop_ = true;
    thread_.join();
  }
  int published() const { return published_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> published_{0};
  std::thread thread_;
};

// Gives up a blocking read on `socket` after `timeout`, so a test that
// waits for the server fails rather than hangs.
template <typename Socket>
void LimitReads(Socket& socket, std::chrono::milliseconds timeout) {
#if defined(_WIN32)
  // Winsock takes the time in milliseconds.
  const DWORD limit = static_cast<DWORD>(timeout.count());
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
#else
  timeval limit{};
  limit.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  limit.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
#endif
}

inline tcp::socket Connect(asio::io_context& context, std::uint16_t port) {
  tcp::socket socket(context);
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  LimitReads(socket, 5000ms);
  return socket;
}

// One request on a connection of its own; the response, or none when the
// server closed without one.
inline std::optional<http::response<http::string_body>> Fetch(std::uint16_t port, http::verb method, std::string target,
                                                              std::string host,
                                                              const std::vector<std::pair<http::field, std::string>>& headers = {}) {
  asio::io_context context;
  tcp::socket socket = Connect(context, port);
  http::request<http::empty_body> request{method, target, 11};
  if (!host.empty()) request.set(http::field::host, host);
  for (const auto& [field, value] : headers) request.set(field, value);
  http::write(socket, request);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  if (method == http::verb::head) parser.skip(true);
  beast::error_code error;
  http::read(socket, buffer, parser, error);
  if (error) return std::nullopt;
  return parser.release();
}

// A browser stand-in on the stream.
struct StreamClient {
  StreamClient(std::uint16_t port, const std::string& host, std::optional<std::string> origin, bool compress = false)
      : socket(Connect(context, port)) {
    socket.set_option(websocket::stream_base::decorator([origin](websocket::request_type& request) {
      if (origin) request.set(http::field::origin, *origin);
    }));
    if (compress) {
      websocket::permessage_deflate deflate;
      deflate.client_enable = true;
      socket.set_option(deflate);
    }
    socket.handshake(response, host, kFrameStreamPath, error);
  }
  explicit StreamClient(const RunningServer& server, bool compress = false)
      : StreamClient(server.server.port(), server.host(), server.origin(), compress) {}

  // The next message; none when the stream ended or stayed silent too long.
  std::optional<std::string> read() {
    beast::flat_buffer buffer;
    socket.read(buffer, error);
    if (error) return std::nullopt;
    return beast::buffers_to_string(buffer.data());
  }

  // Reads until the message of a frame numbered at least `number`; its
  // number, or -1 when the stream ended first.
  int readUntilFrame(int number) {
    for (;;) {
      const std::optional<std::string> message = read();
      if (!message) return -1;
      if (const int frame = FrameNumberOf(*message); frame >= number) return frame;
    }
  }

  asio::io_context context;
  websocket::stream<tcp::socket> socket;
  websocket::response_type response;
  beast::error_code error;
};

// Waits up to `timeout` for `condition`.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds timeout = 5000ms) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

}  // namespace mfi::test
