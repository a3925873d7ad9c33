/*
 * Checks over a loopback connection that the server cuts off a client that sends more than its
 * bound, and leaves a released one alone. The fixture connects a client, takes the server's end of
 * the connection and counts the bytes read there. Each test sends an amount and looks at the count
 * and at whether the server's end is still connected.
 */
#include "app/web/bounded_tcp_server.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

#include "tests/web/web_test_support.h"

namespace mfi::test {
namespace {

constexpr qint64 kBound = 1000;

class BoundedServer : public WebTest {
 protected:
  BoundedServer() {
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    client_.connectToHost(QHostAddress::LocalHost, server_.serverPort());
    // Both ends run on this thread, so the connection is only accepted while the event loop turns.
    EXPECT_TRUE(spinUntil([&] { return server_.hasPendingConnections(); }));
    accepted_ = server_.nextPendingConnection();
    QObject::connect(accepted_, &QTcpSocket::readyRead, accepted_, [this] { received_ += accepted_->readAll().size(); });
  }

  // Sends `bytes` in pieces; whether the server's side is still connected after.
  bool stillConnectedAfterSending(qint64 bytes) {
    // Sends whole pieces of 100, so `bytes` has to be a multiple of 100 for the exact counts below
    // to hold.
    for (qint64 sent = 0; sent < bytes; sent += 100) client_.write(QByteArray(100, 'x'));
    spinUntil([&] { return received_ >= bytes || accepted_->state() != QAbstractSocket::ConnectedState; }, 10s);
    return accepted_->state() == QAbstractSocket::ConnectedState;
  }

  BoundedTcpServer server_{kBound, nullptr};
  QTcpSocket client_;
  QTcpSocket* accepted_ = nullptr;
  qint64 received_ = 0;
};

TEST_F(BoundedServer, AConnectionMaySendUpToItsBound) {
  EXPECT_TRUE(stillConnectedAfterSending(kBound));
  EXPECT_EQ(received_, kBound);
}

TEST_F(BoundedServer, AConnectionPastItsBoundIsCutOff) {
  EXPECT_FALSE(stillConnectedAfterSending(kBound + 100));
  // How much is read before the cut is left open; only the bound is certain.
  EXPECT_LE(received_, kBound);
}

TEST_F(BoundedServer, AReleasedConnectionIsNoLongerBounded) {
  server_.release(accepted_->peerAddress(), accepted_->peerPort());
  EXPECT_TRUE(stillConnectedAfterSending(10 * kBound));
  EXPECT_EQ(received_, 10 * kBound);
}

}  // namespace
}  // namespace mfi::test
