/*
 * Serves files over one HTTP connection and hands it over when the browser asks for the stream.
 * Control goes round from readRequest() to requestRead(), answer() and send(), which starts the
 * next read if the connection is kept. The handler of the pending read or write holds the
 * shared_ptr that keeps the object alive, while the server's list holds only a weak one. When a
 * handler returns without starting another operation, the connection is destroyed and its socket
 * closes.
 */
#include "web/page_connection.h"

#include <string>

#include "web/stream_connection.h"

namespace mfi {

namespace {

// A browser's request for a file is a few hundred bytes.
constexpr std::size_t kLargestRequestHeader = 8 * 1024;
// Pictures and the font change only with the program.
constexpr std::string_view kKeepFor = "public, max-age=604800";
constexpr std::string_view kAskAgain = "no-cache";
constexpr std::string_view kAllowedMethods = "GET, HEAD";
constexpr std::string_view kPlainText = "text/plain; charset=utf-8";
// Beast writes an HTTP version as major times ten plus minor, so 1.1 is 11.
constexpr unsigned kHttp11 = 11;

}  // namespace

PageConnection::PageConnection(ServerCore& server, tcp::socket socket)
    : server_(server), stream_(std::move(socket)), buffer_(kLargestRequestHeader) {}

PageConnection::~PageConnection() { leaveOrder(); }

void PageConnection::start(ServerCore::PageConnections::iterator place) {
  place_ = place;
  readRequest();
}

// Closing the stream cancels the pending read, whose handler then gets operation_aborted and lets
// go of the connection.
void PageConnection::close() {
  leaveOrder();
  idle_ = false;
  stream_.close();
}

// Gives up the place in the server's order at most once. close(), the change to a stream and the
// destructor all come here, and erasing the same iterator twice would be undefined, so place_ is
// emptied after the first time.
void PageConnection::leaveOrder() {
  if (!place_) return;
  server_.forgetPageConnection(*place_);
  place_.reset();
}

void PageConnection::readRequest() {
  // A parser reads one message only, so each request gets a new one. buffer_ is kept, as it may
  // already hold the start of the next request.
  parser_.emplace();
  parser_->header_limit(kLargestRequestHeader);
  idle_ = true;
  // The deadline covers the wait and the arrival of the whole header together, so sending it
  // slowly does not extend it.
  stream_.expires_after(server_.options().idleTimeout);
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this()](ErrorCode error, std::size_t) { self->requestRead(error); });
}

void PageConnection::requestRead(ErrorCode error) {
  idle_ = false;
  if (error == http::error::header_limit || error == http::error::buffer_overflow) {
    refuse(http::status::request_header_fields_too_large, "The request is too large.", false);
    return;
  }
  // The browser left, the time ran out or close() was called: nobody awaits an answer, and
  // returning ends the connection.
  if (error == http::error::end_of_stream || error == beast::error::timeout || error == asio::error::operation_aborted ||
      error == asio::error::connection_reset || error == asio::error::eof) {
    return;
  }
  if (error) {
    refuse(http::status::bad_request, "The request is not one this display understands.", false);
    return;
  }
  // place_ is empty if close() ran after the read had finished but before this handler did.
  if (place_) server_.markActive(*place_);
  answer();
}

void PageConnection::answer() {
  const http::request<http::empty_body>& request = parser_->get();
  const std::string_view host = request[http::field::host];
  // Checked before anything else, so that files and the stream alike are refused under a foreign
  // name.
  if (!server_.hostCheck().answers(host)) {
    refuse(http::status::forbidden, "This display answers only to its own names and addresses.", false);
    return;
  }
  if (!websocket::is_upgrade(request)) {
    answerFile(request);
    return;
  }
  if (request.target() != kFrameStreamPath) {
    refuse(http::status::not_found, "Not found.", false);
    return;
  }
  if (!HostCheck::sameOrigin(request[http::field::origin], host)) {
    refuse(http::status::forbidden, "Only the display's own page may open its stream.", false);
    return;
  }
  // From here the connection no longer counts against the page limit. The socket and the request
  // are moved out, so nothing may use stream_ or the parsed request afterwards; this object goes
  // when the handler returns.
  leaveOrder();
  auto stream = std::make_shared<StreamConnection>(server_, stream_.release_socket());
  stream->start(parser_->release());
}

void PageConnection::answerFile(const http::request<http::empty_body>& request) {
  const bool keepAlive = request.keep_alive();
  if (request.method() != http::verb::head && request.method() != http::verb::get) {
    http::response<http::empty_body> response{http::status::method_not_allowed, request.version()};
    response.set(http::field::allow, kAllowedMethods);
    sendWithBody(std::move(response), kPlainText, "Only GET and HEAD are answered.", keepAlive);
    return;
  }
  const ServedFile* file = server_.files().find(request.target());
  if (!file) {
    refuse(http::status::not_found, "Not found.", keepAlive);
    return;
  }
  // The header must equal the tag exactly; one that lists several tags gets the whole file again.
  const bool unchanged = request[http::field::if_none_match] == file->entityTag;
  http::response<http::empty_body> response{unchanged ? http::status::not_modified : http::status::ok, request.version()};
  response.set(http::field::etag, file->entityTag);
  response.set(http::field::cache_control, file->caching == Caching::kKeep ? kKeepFor : kAskAgain);
  if (unchanged) {
    send(std::move(response), keepAlive);
    return;
  }
  sendWithBody(std::move(response), file->contentType, file->content, keepAlive);
}

void PageConnection::refuse(http::status status, std::string_view why, bool keepAlive) {
  // A request that failed to parse has no version to repeat, so the answer falls back to HTTP/1.1.
  const unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : kHttp11;
  sendWithBody(http::response<http::empty_body>{status, version}, kPlainText, why, keepAlive);
}

void PageConnection::sendWithBody(http::response<http::empty_body> headers, std::string_view contentType,
                                  std::string_view body, bool keepAlive) {
  headers.set(http::field::content_type, contentType);
  // Set before the HEAD branch, so that HEAD announces the length GET would send.
  headers.content_length(body.size());
  // What GET gets, without the body.
  if (parser_ && parser_->is_header_done() && parser_->get().method() == http::verb::head) {
    send(std::move(headers), keepAlive);
    return;
  }
  // The span only points at the body, so a picture is not copied for each browser that loads it.
  http::response<http::span_body<const char>> response{std::move(headers.base()),
                                                       beast::span<const char>(body.data(), body.size())};
  send(std::move(response), keepAlive);
}

template <typename Body>
void PageConnection::send(http::response<Body> response, bool keepAlive) {
  response.keep_alive(keepAlive);
  // async_write keeps only a reference to the response, so the handler holds it until the write is
  // over.
  auto held = std::make_shared<http::response<Body>>(std::move(response));
  stream_.expires_after(server_.options().responseTimeout);
  http::async_write(stream_, *held, [self = shared_from_this(), held, keepAlive](ErrorCode error, std::size_t) {
    if (error) return;
    if (keepAlive) {
      self->readRequest();
      return;
    }
    ErrorCode ignored;
    // Ends the sending side once the response is written, so the browser sees the end of the
    // stream; the socket closes as the handler lets go of the connection.
    self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  });
}

}  // namespace mfi
