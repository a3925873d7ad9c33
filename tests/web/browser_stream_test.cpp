#include "app/web/browser_stream.h"

#include <QTcpSocket>
#include <QTimer>

#include <cstring>

#include <gtest/gtest.h>

#include "app/web/web_server.h"
#include "tests/web/web_test_support.h"

namespace mfi::test {
namespace {

// A display's frames, run at its pace into the stream from the event loop.
class FrameSource : public QObject {
 public:
  explicit FrameSource(BrowserStream& stream) : stream_(stream) {
    connect(&timer_, &QTimer::timeout, this, [this] { runFrame(); });
  }
  void start() { timer_.start(33); }
  void stop() { timer_.stop(); }

  void runFrame() {
    QImage next = MovingPicture(++frames);
    QRegion changed;
    if (picture.isNull()) {
      changed = next.rect();
    } else {
      for (int y = 0; y < next.height(); ++y) {
        if (std::memcmp(next.constScanLine(y), picture.constScanLine(y), static_cast<std::size_t>(next.bytesPerLine())) != 0) {
          changed += QRect(0, y, next.width(), 1);
        }
      }
    }
    picture = next;
    // As the frame loop hands it over, around the frame's pause.
    const FinishedFrame frame{picture, changed, kOpaque, false};
    stream_.drawn(frame);
    stream_.duringPause(std::chrono::steady_clock::now() + 33ms);
    stream_.show(frame);
  }

  QImage picture;
  int frames = 0;

 private:
  BrowserStream& stream_;
  QTimer timer_;
};

class Stream : public WebTest {
 protected:
  void serve(int clientLimit = 16) {
    stream_.emplace(clientLimit);
    server_.emplace(*stream_);
    // A false result means success here; the port is read straight after.
    ASSERT_FALSE(server_->listen(QHostAddress::LocalHost, 0));
    port_ = server_->port();
  }

  // The whole reply to `request`, sent raw, until the server closes or `limit`.
  QByteArray exchange(const QByteArray& request, std::chrono::milliseconds limit = 10s) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port_);
    EXPECT_TRUE(spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(request);
    QByteArray reply;
    spinUntil(
        [&] {
          reply += socket.readAll();
          // A server may keep the connection open after replying, so a complete response ends the
          // wait as well as a close does.
          return socket.state() == QAbstractSocket::UnconnectedState || complete(reply);
        },
        limit);
    return reply + socket.readAll();
  }

  // Whether `reply` holds a whole response: its header and the body it announces.
  static bool complete(const QByteArray& reply) {
    const qsizetype headerEnd = reply.indexOf("\r\n\r\n");
    if (headerEnd < 0) return false;
    const qsizetype field = reply.indexOf("Content-Length: ");
    // Without an announced length the header alone counts as whole. A match beyond the header is
    // body text and is ignored.
    if (field < 0 || field > headerEnd) return true;
    // 16 is the length of "Content-Length: ". With the header ending at 80 and a length of 5, the
    // reply is whole from 80 + 4 + 5 = 89 bytes on.
    const qsizetype length = reply.mid(field + 16, reply.indexOf("\r\n", field) - field - 16).toLongLong();
    return reply.size() - headerEnd - 4 >= length;
  }

  static int status(const QByteArray& reply) {
    // The three digits follow the nine characters of "HTTP/1.1 ". An empty or foreign reply gives
    // 0, which matches no expected status.
    return reply.startsWith("HTTP/1.1 ") ? reply.mid(9, 3).toInt() : 0;
  }

  // The server is built on the stream, so it is declared after it and destroyed before it.
  std::optional<BrowserStream> stream_;
  std::optional<WebServer> server_;
  quint16 port_ = 0;
};

TEST_F(Stream, ServesThePageItsScriptAndItsIconAndNothingElse) {
  serve();
  const struct {
    const char* path;
    int status;
    const char* type;
  } cases[] = {
      {"/", 200, "text/html"},
      {"/display.js", 200, "text/javascript"},
      {"/icon.png", 200, "image/png"},
      {"/index.html", 404, nullptr},
      {"/stream", 404, nullptr},
      {"/../../../../etc/passwd", 404, nullptr},
      {"/%2e%2e/%2e%2e/etc/passwd", 404, nullptr},
      {"/display.js/..", 404, nullptr},
      {"//display.js", 404, nullptr},
      {"/displayxjs", 404, nullptr},
      {"/icon.png?x=1", 200, "image/png"},
  };
  // The raw socket sends each path exactly as written, where a URL class could tidy away the dots
  // and double slashes. "/displayxjs" would be served if the dot of "/display.js" were matched as
  // a pattern's wildcard.
  for (const auto& each : cases) {
    const QByteArray reply = exchange(QByteArray("GET ") + each.path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(status(reply), each.status) << each.path << "\n" << reply.left(200).toStdString();
    if (each.type != nullptr) {
      EXPECT_TRUE(reply.contains(QByteArray("Content-Type: ") + each.type)) << each.path;
      EXPECT_TRUE(reply.contains("Content-Security-Policy: default-src 'none'")) << each.path;
    }
  }
  EXPECT_EQ(status(exchange("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nConnection: close\r\n\r\nab")), 404);
}

TEST_F(Stream, AHugeRequestIsRefusedAndTheServerGoesOn) {
  serve();
  QByteArray huge = "GET / HTTP/1.1\r\nHost: x\r\nX-Padding: ";
  huge += QByteArray(1024 * 1024, 'a');
  huge += "\r\n\r\n";
  const QByteArray reply = exchange(huge);
  // A closed connection without a reply gives status 0 and passes too; what matters is that the
  // page is not served.
  EXPECT_NE(status(reply), 200) << reply.left(200).toStdString();
  EXPECT_EQ(status(exchange("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")), 200);
}

TEST_F(Stream, ABrowserGetsTheWholePictureThenTheChangesExactly) {
  serve();
  FrameSource frames(*stream_);
  frames.runFrame();
  BrowserStandIn browser(port_);
  ASSERT_TRUE(spinUntil([&] { return browser.pictures.size() == 1; }));
  QImage shown;
  const std::optional<ReadMessage> first = ReadFrameMessage(browser.pictures[0]);
  ASSERT_TRUE(first);
  Apply(*first, shown);
  EXPECT_EQ(shown, InRgb(frames.picture));
  for (int n = 0; n < 5; ++n) {
    frames.runFrame();
    // The whole picture was the first, so the change of round n = 0 is the second, hence n + 2.
    ASSERT_TRUE(spinUntil([&] { return browser.pictures.size() == static_cast<std::size_t>(n + 2); }));
    const std::optional<ReadMessage> change = ReadFrameMessage(browser.pictures.back());
    ASSERT_TRUE(change);
    EXPECT_LT(change->parts.size(), first->parts.size());
    // `shown` is never redrawn from scratch, so an error in one change would still show in later
    // rounds.
    Apply(*change, shown);
    EXPECT_EQ(shown, InRgb(frames.picture)) << "frame " << frames.frames;
  }
  // A frame that changes nothing sends no pixels.
  stream_->show(FinishedFrame{frames.picture, QRegion(), kOpaque, false});
  spinFor(300ms);
  // One whole picture and five changes. Keep-alives carry no parts and so are not counted in
  // `pictures`.
  EXPECT_EQ(browser.pictures.size(), 6u);
}

TEST_F(Stream, AStalledBrowserGetsOneMergedCatchUpAndHoldsUpNothing) {
  serve();
  FrameSource frames(*stream_);
  frames.runFrame();
  BrowserStandIn stalled(port_);
  BrowserStandIn brisk(port_);
  ASSERT_TRUE(spinUntil([&] { return stalled.pictures.size() == 1 && brisk.pictures.size() == 1; }));
  // Set only after the first picture was acknowledged, so the next message is the one that stays
  // in flight.
  stalled.held = true;
  frames.runFrame();
  ASSERT_TRUE(spinUntil([&] { return stalled.messages.size() == 2; }));
  // Five seconds in which the stalled browser acknowledges nothing.
  const int framesBefore = frames.frames;
  const std::size_t briskBefore = brisk.messages.size();
  frames.start();
  spinFor(5s);
  frames.stop();
  const int framesRun = frames.frames - framesBefore;
  EXPECT_EQ(stalled.messages.size(), 2u) << "sent to a browser with a message in flight";
  // The display kept its pace, and the browser that keeps up went on being
  // sent frames meanwhile (merged where its acknowledgement came after a
  // frame, so how many depends on how busy the machine is: a sanitizer's
  // build on a loaded machine is sent fewer than one a frame).
  EXPECT_GE(brisk.messages.size() - briskBefore, 10u);
  // At 33 ms a frame, five seconds hold about 150 frames; 30 leaves room for a slow machine.
  EXPECT_GT(framesRun, 30);

  QImage shown;
  // Brings `shown` to what the stalled browser had on screen before the catch-up, which is drawn
  // over it.
  for (const QByteArray& bytes : stalled.messages) Apply(*ReadFrameMessage(bytes), shown);
  stalled.acknowledge();
  ASSERT_TRUE(spinUntil([&] { return stalled.messages.size() == 3; }));
  spinFor(200ms);
  // `held` is still set, so the catch-up itself goes unacknowledged and a fourth message would
  // break the one-in-flight rule.
  EXPECT_EQ(stalled.messages.size(), 3u) << "the catch-up came in more than one message";
  Apply(*ReadFrameMessage(stalled.messages.back()), shown);
  EXPECT_EQ(shown, InRgb(frames.picture));
}

TEST_F(Stream, TheBrowserPastTheLimitIsToldWhy) {
  serve(2);
  FrameSource frames(*stream_);
  frames.runFrame();
  BrowserStandIn first(port_);
  BrowserStandIn second(port_);
  ASSERT_TRUE(spinUntil([&] { return first.pictures.size() == 1 && second.pictures.size() == 1; }));
  BrowserStandIn third(port_);
  ASSERT_TRUE(spinUntil([&] { return third.closed; }));
  EXPECT_TRUE(third.messages.empty());
  EXPECT_TRUE(third.socket.closeReason().contains(QStringLiteral("2 browsers"))) << third.socket.closeReason().toStdString();
  EXPECT_EQ(stream_->clientCount(), 2);
  // A place that frees up is taken again.
  second.socket.close();
  // The place is free only once the stream has seen the close, so the fourth browser must not
  // connect before the count drops.
  ASSERT_TRUE(spinUntil([&] { return stream_->clientCount() == 1; }));
  BrowserStandIn fourth(port_);
  ASSERT_TRUE(spinUntil([&] { return fourth.pictures.size() == 1; }));
}

TEST_F(Stream, ABrowserThatSaysMoreThanAnAcknowledgementIsClosed) {
  serve();
  FrameSource frames(*stream_);
  frames.runFrame();
  BrowserStandIn quiet(port_);
  BrowserStandIn talker(port_);
  BrowserStandIn flooder(port_);
  BrowserStandIn wrongPath(port_, QStringLiteral("/elsewhere"));
  ASSERT_TRUE(spinUntil([&] { return quiet.pictures.size() == 1 && talker.pictures.size() == 1 && flooder.pictures.size() == 1; }));
  ASSERT_TRUE(spinUntil([&] { return wrongPath.closed; }));
  // An acknowledgement is one byte; this is 64 KiB in a single message.
  talker.socket.sendBinaryMessage(QByteArray(64 * 1024, 'x'));
  // These are well-formed acknowledgements, but about a thousand more than there are messages to
  // acknowledge.
  for (int n = 0; n < 1000; ++n) flooder.acknowledge();
  ASSERT_TRUE(spinUntil([&] { return talker.closed && flooder.closed; }));
  EXPECT_EQ(stream_->clientCount(), 1);
  // The browser that behaved must still get frames after its neighbours were closed.
  frames.runFrame();
  ASSERT_TRUE(spinUntil([&] { return quiet.pictures.size() == 2; }));
  EXPECT_FALSE(quiet.closed);
}

// The length of the first whole WebSocket message the server sent in `bytes`
// (unmasked, as a server sends), or 0 while it has not all come.
qsizetype WholeServerMessage(const QByteArray& bytes) {
  if (bytes.size() < 2) return 0;
  const auto byte = [&](qsizetype at) { return static_cast<quint64>(static_cast<unsigned char>(bytes[at])); };
  quint64 length = byte(1) & 0x7F;
  qsizetype header = 2;
  if (length == 126 && bytes.size() >= 4) {
    length = byte(2) << 8 | byte(3);
    header = 4;
  } else if (length == 127 && bytes.size() >= 10) {
    length = 0;
    for (qsizetype n = 2; n < 10; ++n) length = length << 8 | byte(n);
    header = 10;
  } else if (length >= 126) {
    return 0;
  }
  const quint64 whole = static_cast<quint64>(header) + length;
  return static_cast<quint64>(bytes.size()) >= whole ? static_cast<qsizetype>(whole) : 0;
}

TEST_F(Stream, AFramesMessageLeavesDuringItsPauseNotWhenTheWindowShowsIt) {
  serve();
  FrameSource frames(*stream_);
  frames.runFrame();
  // A browser spoken for byte by byte, so that what reaches it can be read
  // while the display's event loop does not run.
  QTcpSocket browser;
  browser.connectToHost(QHostAddress::LocalHost, port_);
  ASSERT_TRUE(spinUntil([&] { return browser.state() == QAbstractSocket::ConnectedState; }));
  browser.write("GET /stream HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  QByteArray received;
  ASSERT_TRUE(spinUntil([&] {
    received += browser.readAll();
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    return headerEnd >= 0 && WholeServerMessage(received.mid(headerEnd + 4)) > 0;
  }));
  // The whole picture came; acknowledged (one masked byte), the next frame is due.
  browser.write(QByteArray("\x82\x81\x00\x00\x00\x00\x01", 7));
  spinFor(300ms);
  browser.readAll();

  QImage next = MovingPicture(frames.frames + 1);
  const FinishedFrame frame{next, QRegion(0, 0, next.width(), 8), kOpaque, false};
  stream_->drawn(frame);
  stream_->duringPause(std::chrono::steady_clock::now() + 2s);
  // No turn of the event loop yet, and no show: the message is on its way.
  QByteArray during;
  ASSERT_TRUE(browser.waitForReadyRead(2000)) << "nothing was sent during the pause";
  while (WholeServerMessage(during += browser.readAll()) == 0 && browser.waitForReadyRead(2000)) {
  }
  EXPECT_GT(WholeServerMessage(during), 0);
  stream_->show(frame);
}

TEST_F(Stream, GoesSafelyWhileItsPartsAreBeingEncoded) {
  serve();
  FrameSource frames(*stream_);
  frames.runFrame();
  BrowserStandIn browser(port_);
  ASSERT_TRUE(spinUntil([&] { return browser.pictures.size() == 1; }));
  // A whole new picture, the longest encoding there is, and the stream gone
  // before it can be sent.
  const QImage next = MovingPicture(1000).mirrored();
  stream_->show(FinishedFrame{next, next.rect(), kOpaque, false});
  // The server goes first, as it was given a reference to the stream.
  server_.reset();
  stream_.reset();
  EXPECT_TRUE(spinUntil([&] { return browser.closed; }));
  // Gives a late encoding result time to arrive; it must neither touch the destroyed stream nor
  // reach the browser.
  spinFor(200ms);
  EXPECT_EQ(browser.pictures.size(), 1u);
}

}  // namespace
}  // namespace mfi::test
