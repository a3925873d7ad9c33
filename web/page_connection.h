#pragma once
// A connection that is not (yet) a stream: it asks for the page and its
// files, one request after another, and may turn into the stream. A request
// is read whole into a bounded buffer before it is answered.

#include <memory>
#include <optional>

#include "web/beast_types.h"
#include "web/server_core.h"

namespace mfi {

class PageConnection : public std::enable_shared_from_this<PageConnection> {
 public:
  PageConnection(ServerCore& server, tcp::socket socket);
  ~PageConnection();

  // Reads the first request; `place` is the connection's in the server's order.
  void start(ServerCore::PageConnections::iterator place);

  // Whether the connection is waiting for its next request, and may be
  // closed to make room for another.
  bool idle() const { return idle_; }
  void close();

 private:
  void readRequest();
  void requestRead(ErrorCode error);
  void answer();
  void answerFile(const http::request<http::empty_body>& request);
  // Answers `why` as plain text; the connection ends after it unless `keepAlive`.
  void refuse(http::status status, std::string_view why, bool keepAlive);
  // Sends `headers` with `body`, or without it to a HEAD request. The body
  // must outlive the connection: it is a constant or a served file.
  void sendWithBody(http::response<http::empty_body> headers, std::string_view contentType, std::string_view body,
                    bool keepAlive);
  template <typename Body>
  void send(http::response<Body> response, bool keepAlive);
  void leaveOrder();

  ServerCore& server_;
  TcpStream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  std::optional<ServerCore::PageConnections::iterator> place_;
  bool idle_ = false;
};

}  // namespace mfi
