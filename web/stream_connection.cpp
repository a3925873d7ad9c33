#include "web/stream_connection.h"

#include <string>

#include "web/socket_platform.h"

namespace mfi {

namespace {

// The largest message a browser may send, and what it may send a second:
// enough for an acknowledgement of each frame, and few control frames (a
// browser answers our pings, and no more).
constexpr std::size_t kLargestBrowserMessage = 16;
constexpr std::size_t kBrowserBytesPerSecond = 4 * 1024;
constexpr int kControlFramesPerSecond = 4;
constexpr auto kHandshakeTimeout = std::chrono::seconds(10);
// A refused browser has this long to answer the close: refusals are not
// counted against any limit, so they must not linger.
constexpr auto kRefusalTimeout = std::chrono::seconds(2);
// Room to compress the largest frame into, so that a compressed message too
// goes out as one WebSocket frame in one write.
constexpr std::size_t kWriteBufferBytes = 64 * 1024;
// On a flight's lists, zlib's level 3 sends a quarter more bytes than
// Beast's default of 8 for two thirds of its CPU, and each browser
// compresses its own stream (bench/web/stream_server_bench.cpp).
constexpr int kCompressionLevel = 3;

std::string Refusal(int streamLimit) {
  return "This display already feeds " + std::to_string(streamLimit) +
         " browsers, as many as it was started for (--web-clients).";
}

}  // namespace

StreamConnection::StreamConnection(ServerCore& server, tcp::socket socket)
    : server_(server),
      socket_(TcpStream(std::move(socket))),
      controlFrames_(kControlFramesPerSecond) {}

StreamConnection::~StreamConnection() {
  if (fed_) server_.forgetStream(this);
}

void StreamConnection::start(http::request<http::empty_body> request) {
  beast::get_lowest_layer(socket_).expires_never();
  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = kHandshakeTimeout;
  timeouts.idle_timeout = server_.options().streamSilenceTimeout;
  timeouts.keep_alive_pings = true;
  socket_.set_option(timeouts);
  if (server_.options().compressStream) {
    websocket::permessage_deflate deflate;
    deflate.server_enable = true;
    deflate.compLevel = kCompressionLevel;
    socket_.set_option(deflate);
  }
  socket_.read_message_max(kLargestBrowserMessage);
  socket_.auto_fragment(false);
  socket_.write_buffer_bytes(kWriteBufferBytes);
  socket_.binary(true);
  socket_.control_callback([this](websocket::frame_type, beast::string_view) { controlFrameArrived(); });
  socket_.async_accept(request, [self = shared_from_this()](ErrorCode error) { self->accepted(error); });
}

void StreamConnection::accepted(ErrorCode error) {
  if (error) return;
  TcpStream& tcpStream = beast::get_lowest_layer(socket_);
  tcpStream.rate_policy().limit(kBrowserBytesPerSecond, [weak = weak_from_this()] {
    if (const std::shared_ptr<StreamConnection> self = weak.lock()) self->cutOffSoon();
  });
  if (!server_.admitStream(shared_from_this())) {
    refuse();
    return;
  }
  fed_ = true;
  WakeWhenUnsentBelow(tcpStream.socket().native_handle(), server_.options().unsentBytesLimit);
  readFromBrowser();
  sendWhatIsDue();
}

void StreamConnection::refuse() {
  ending_ = true;
  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = kRefusalTimeout;
  timeouts.idle_timeout = kRefusalTimeout;
  socket_.set_option(timeouts);
  const websocket::close_reason reason(websocket::close_code::try_again_later, Refusal(server_.options().streamLimit));
  socket_.async_close(reason, [self = shared_from_this()](ErrorCode) {});
  // The browser's answer to the close ends the read, and the connection.
  readFromBrowser();
}

void StreamConnection::readFromBrowser() {
  socket_.async_read(received_, [self = shared_from_this()](ErrorCode error, std::size_t) { self->messageRead(error); });
}

void StreamConnection::messageRead(ErrorCode error) {
  if (error) {
    // A message too large, a malformed frame or a closed connection: Beast
    // has answered what needs answering; the connection ends here.
    ending_ = true;
    return;
  }
  received_.clear();
  readFromBrowser();
}

void StreamConnection::controlFrameArrived() {
  if (!controlFrames_.count(std::chrono::steady_clock::now())) cutOffSoon();
}

void StreamConnection::cutOffSoon() {
  ending_ = true;
  if (cutOffPosted_) return;
  cutOffPosted_ = true;
  // Not from inside Beast's reading, which called this.
  asio::post(socket_.get_executor(), [self = shared_from_this()] { beast::get_lowest_layer(self->socket_).close(); });
}

void StreamConnection::frameReady() { sendWhatIsDue(); }

void StreamConnection::keepAliveIfQuiet(std::chrono::steady_clock::time_point now) {
  if (!fed_ || ending_ || writing_ || waitingToDrain_ || now - lastWrite_ < server_.options().keepAliveInterval) return;
  if (backedUp()) return;
  if (std::optional<OutgoingMessage> keepAlive = server_.keepAliveMessage()) write(std::move(*keepAlive));
}

bool StreamConnection::backedUp() {
  const std::optional<std::size_t> unsent = UnsentBytes(beast::get_lowest_layer(socket_).socket().native_handle());
  return unsent && *unsent > server_.options().unsentBytesLimit;
}

void StreamConnection::sendWhatIsDue() {
  if (!fed_ || ending_ || writing_ || waitingToDrain_ || !server_.hasNewerThan(lastSent_)) return;
  if (backedUp()) {
    waitingToDrain_ = true;
    beast::get_lowest_layer(socket_).socket().async_wait(tcp::socket::wait_write, [self = shared_from_this()](ErrorCode error) {
      self->waitingToDrain_ = false;
      if (!error) self->sendWhatIsDue();
    });
    return;
  }
  std::optional<OutgoingMessage> message = server_.messageBringing(lastSent_);
  lastSent_ = server_.latest();
  if (message) write(std::move(*message));
}

void StreamConnection::write(OutgoingMessage message) {
  writing_ = std::move(message);
  lastWrite_ = std::chrono::steady_clock::now();
  socket_.async_write(asio::buffer(writing_->bytes.data(), writing_->bytes.size()),
                      [self = shared_from_this()](ErrorCode error, std::size_t) {
                        self->writing_.reset();
                        if (error) {
                          self->ending_ = true;
                          return;
                        }
                        self->sendWhatIsDue();
                      });
}

}  // namespace mfi
