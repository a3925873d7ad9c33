/*
 * Answers GET requests for a fixed table of paths from resources in the program, and lets the
 * stream's path through only as a WebSocket upgrade. The HTTP server asks handleRequest first and
 * falls back to missingHandler when that returns false. Upgraded connections queue up in the base
 * class until takeWebSockets hands them, with their ownership, to the browser stream.
 */
#include "app/web/web_server.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QWebSocket>

#include <array>

#include "app/web/bounded_tcp_server.h"
#include "app/web/browser_stream.h"

namespace mfi {
namespace {

struct PageFile {
  const char* path;
  const char* resource;
  const char* mimeType;
};

constexpr std::array kPageFiles{
    PageFile{"/", ":/web/index.html", "text/html; charset=utf-8"},
    PageFile{"/display.js", ":/web/display.js", "text/javascript; charset=utf-8"},
    PageFile{"/icon.png", ":/web/icon.png", "image/png"},
};

// Far more than the page's requests; far less than would weigh on the display.
constexpr qint64 kLargestRequests = 64 * 1024;

// The page may run its own script and open its own stream, nothing else.
constexpr const char* kContentPolicy =
    "default-src 'none'; script-src 'self'; style-src 'unsafe-inline'; img-src 'self'; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

QByteArray resourceBytes(const char* name) {
  QFile file(QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool asksForWebSocket(const QHttpServerRequest& request) {
  // The whole value is compared, in any case and without outer blanks: "WebSocket" matches, a list
  // such as "websocket, h2c" does not.
  for (const auto& [name, value] : request.headers()) {
    if (name.compare("upgrade", Qt::CaseInsensitive) == 0 && value.trimmed().compare("websocket", Qt::CaseInsensitive) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

WebServer::WebServer(BrowserStream& stream) : stream_(stream) {
  connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &WebServer::takeWebSockets);
}

std::optional<QString> WebServer::listen(const QHostAddress& address, quint16 port) {
  auto* server = new BoundedTcpServer(kLargestRequests, this);
  if (!server->listen(address, port)) {
    // Read before the delete, which takes the server and its error text away.
    const QString reason = server->errorString();
    delete server;
    return reason;
  }
  // Read back from the server, since port 0 lets the system choose; after several calls this is
  // the port of the last one that succeeded.
  port_ = server->serverPort();
  bind(server);
  servers_.push_back(server);
  return std::nullopt;
}

bool WebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  if (request.method() != QHttpServerRequest::Method::Get) return false;
  // The query is left out, so "/display.js?x=1" still gets the script; escapes stay as sent, so
  // "/%69con.png" is not taken for the icon.
  const QString path = request.url().path(QUrl::FullyEncoded);
  // Taken: the HTTP server turns it into a WebSocket when it asks for one.
  if (path == QLatin1String(kStreamPath)) return asksForWebSocket(request);
  for (const PageFile& file : kPageFiles) {
    if (path != QLatin1String(file.path)) continue;
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(resourceBytes(file.resource),
                    {{"Content-Type", file.mimeType},
                     {"Content-Security-Policy", kContentPolicy},
                     {"X-Content-Type-Options", "nosniff"},
                     {"Cache-Control", "no-cache"}});
    return true;
  }
  return false;
}

void WebServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  makeResponder(request, socket).write(QByteArrayLiteral("Not found\n"), {{"Content-Type", "text/plain"}},
                                       QHttpServerResponder::StatusCode::NotFound);
}

void WebServer::takeWebSockets() {
  // Loops until the queue is empty, so connections that became ready together are all taken in one
  // call.
  while (hasPendingWebSocketConnections()) {
    // Only a request for the stream is turned into one (handleRequest).
    std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
    // Which server accepted the connection is not known here, so each is told its peer's address
    // and port. This has to come before the move below, which leaves the pointer null.
    for (BoundedTcpServer* server : servers_) server->release(socket->peerAddress(), socket->peerPort());
    stream_.addClient(std::move(socket));
  }
}

}  // namespace mfi
