#pragma once
// A TCP server whose connections may each send only so many bytes: the HTTP
// server that reads them keeps a whole request in memory, however large it
// claims to be. A connection that goes past the bound is cut off. A
// connection that turns into a WebSocket is released from the bound: it is
// then bounded message by message.

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

namespace mfi {

class BoundedTcpServer : public QTcpServer {
  Q_OBJECT
 public:
  BoundedTcpServer(qint64 bytesPerConnection, QObject* parent);

  // Lifts the bound from the connection with this peer.
  void release(const QHostAddress& peer, quint16 peerPort);

 protected:
  void incomingConnection(qintptr socketDescriptor) override;

 private:
  void countArrival(QTcpSocket* socket);

  qint64 bytesPerConnection_;
  // The connections still bounded; those gone are null.
  std::vector<QPointer<QTcpSocket>> bounded_;
};

}  // namespace mfi
