#include "telemetry/qt/tcp_listener.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <unordered_map>
#include <utility>
#include <vector>

#include "telemetry/qt/socket_error_text.h"
#include "telemetry/tcp_line_framer.h"

namespace mfi {
namespace {

constexpr int kListenBacklog = 5;

// What one turn of the event loop takes from a connection. Lines are framed
// across reads, so a smaller read loses nothing; unbounded, a sender that
// floods the port had megabytes copied into fresh memory between two frames
// (90 ms for 4 MB here), and frames stalled.
constexpr qint64 kReadBytesPerTurn = 64 * 1024;

}  // namespace

struct TcpListener::Impl {
  TcpListener* owner;
  QHostAddress address;
  quint16 port;
  ArrivalHandler onLine;
  ErrorHandler onError;
  QTcpServer* server;
  std::unordered_map<QTcpSocket*, TcpLineFramer> connections;
  std::vector<char> readBuffer = std::vector<char>(kReadBytesPerTurn);

  void adopt(QTcpSocket* socket);
  void read(QTcpSocket* socket);
  void release(QTcpSocket* socket);
  void closeAll();
  void onConnectionError(QTcpSocket* socket, QAbstractSocket::SocketError error);
};

TcpListener::TcpListener(quint16 port, ArrivalHandler onLine, ErrorHandler onError, const QHostAddress& address,
                         QObject* parent)
    : QObject(parent),
      impl_(new Impl{this, address, port, std::move(onLine), std::move(onError), new QTcpServer(this), {}}) {
  impl_->server->setListenBacklogSize(kListenBacklog);
  connect(impl_->server, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = impl_->server->nextPendingConnection()) impl_->adopt(socket);
  });
}

TcpListener::~TcpListener() { delete impl_; }

bool TcpListener::isActive() const { return impl_->server->isListening(); }

bool TcpListener::setActive(bool active) {
  if (active == isActive()) return true;
  if (!active) {
    impl_->server->close();
    impl_->closeAll();
    return true;
  }
  // Qt leaves the failed bind's errno in place when listen() returns.
  errno = 0;
  if (!impl_->server->listen(impl_->address, impl_->port)) {
    const int code = errno;
    impl_->onError(SocketErrorText(impl_->server->errorString(), code, "bind"));
    return false;
  }
  return true;
}

void TcpListener::Impl::adopt(QTcpSocket* socket) {
  connections.emplace(socket, TcpLineFramer{});
  socket->setReadBufferSize(kReadBytesPerTurn);
  connect(socket, &QTcpSocket::readyRead, owner, [this, socket] { read(socket); });
  connect(socket, &QTcpSocket::disconnected, owner, [this, socket] { release(socket); });
  connect(socket, &QTcpSocket::errorOccurred, owner,
          [this, socket](QAbstractSocket::SocketError error) { onConnectionError(socket, error); });
}

void TcpListener::Impl::read(QTcpSocket* socket) {
  const auto found = connections.find(socket);
  if (found == connections.end()) return;
  const qint64 got = socket->read(readBuffer.data(), kReadBytesPerTurn);
  if (got <= 0) return;
  found->second.feed(std::string_view(readBuffer.data(), static_cast<std::size_t>(got)),
                     [this](std::string_view line) { onLine(line); });
}

void TcpListener::Impl::release(QTcpSocket* socket) {
  if (connections.erase(socket) == 0) return;
  socket->disconnect(owner);
  socket->abort();
  socket->deleteLater();
}

void TcpListener::Impl::closeAll() {
  while (!connections.empty()) release(connections.begin()->first);
}

void TcpListener::Impl::onConnectionError(QTcpSocket* socket, QAbstractSocket::SocketError error) {
  // Qt reports a peer's close, orderly or reset, as a closed remote host; the
  // disconnect that follows frees the connection without a word.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  // Qt emits right after the failed call, so errno still holds its code.
  const int code = errno;
  const QString text = socket->errorString();
  // Report once Qt's socket code has returned: the report may be modal.
  QMetaObject::invokeMethod(
      owner,
      [this, guarded = QPointer<QTcpSocket>(socket), code, text] {
        if (guarded.isNull() || !connections.contains(guarded.data())) return;
        if (guarded->state() == QAbstractSocket::ConnectedState) {
          onError(AsynchronousSocketErrorText(code));
          return;
        }
        // The receive failed and Qt has given the socket up.
        release(guarded.data());
        onError(SocketErrorText(text, code, "recv"));
      },
      Qt::QueuedConnection);
}

}  // namespace mfi
