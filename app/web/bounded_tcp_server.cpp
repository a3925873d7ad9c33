/*
 * Accepts connections and counts the bytes each one sends, cutting off those that pass the limit.
 * The running total is kept as a property on the socket, and release ends the counting by dropping
 * the readyRead connection.
 */
#include "app/web/bounded_tcp_server.h"

#include <QVariant>

#include <algorithm>

namespace mfi {
namespace {

constexpr const char* kBytesReceived = "mfiBytesReceived";

}  // namespace

BoundedTcpServer::BoundedTcpServer(qint64 bytesPerConnection, QObject* parent)
    : QTcpServer(parent), bytesPerConnection_(bytesPerConnection) {}

void BoundedTcpServer::incomingConnection(qintptr socketDescriptor) {
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(socketDescriptor)) {
    delete socket;
    return;
  }
  socket->setProperty(kBytesReceived, qint64{0});
  // Connected before the HTTP server's own handler, so it counts first.
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { countArrival(socket); });
  // Forgets destroyed sockets here, so the list does not grow with every connection ever made.
  std::erase_if(bounded_, [](const QPointer<QTcpSocket>& each) { return each.isNull(); });
  bounded_.emplace_back(socket);
  addPendingConnection(socket);
}

void BoundedTcpServer::countArrival(QTcpSocket* socket) {
  const qint64 received = socket->property(kBytesReceived).toLongLong() + socket->bytesAvailable();
  socket->setProperty(kBytesReceived, received);
  // With a limit of 1000, arrivals of 600 and 400 pass and one byte more aborts.
  if (received <= bytesPerConnection_) return;
  // Emptied first, so handlers called after this one find nothing to read.
  socket->readAll();
  socket->abort();
}

void BoundedTcpServer::release(const QHostAddress& peer, quint16 peerPort) {
  for (const QPointer<QTcpSocket>& socket : bounded_) {
    if (!socket.isNull() && socket->peerPort() == peerPort && socket->peerAddress() == peer) socket->disconnect(this);
  }
}

}  // namespace mfi
