#pragma once
// The HTTP side of the browser displays. It serves exactly four things: the
// page, its script and its icon, compiled into the program, and the stream
// the page opens as a WebSocket. Any other request is answered 404; no part
// of a request ever names a file, and a connection may send only a little
// before it is a WebSocket.

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QString>

#include <optional>
#include <vector>

namespace mfi {

class BoundedTcpServer;
class BrowserStream;

inline constexpr const char* kStreamPath = "/stream";

class WebServer : public QAbstractHttpServer {
  Q_OBJECT
 public:
  // Browsers that open the stream are handed to `stream`, which must outlive this.
  explicit WebServer(BrowserStream& stream);

  // Serves on `address` and `port` (0: any free port); the reason when it cannot.
  std::optional<QString> listen(const QHostAddress& address, quint16 port);

  // The port served on, once listening.
  quint16 port() const { return port_; }

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  void takeWebSockets();

  BrowserStream& stream_;
  quint16 port_ = 0;
  std::vector<BoundedTcpServer*> servers_;
};

}  // namespace mfi
