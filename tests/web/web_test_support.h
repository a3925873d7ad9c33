#pragma once
// What the browser-stream tests share: Qt's event loop, a reader of the
// stream's messages (the page's reading, in C++), pictures that change, and
// a browser stand-in on a QWebSocket that acknowledges when told to.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/web/frame_message.h"
#include "app/web/png_writer.h"

namespace mfi::test {

using namespace std::chrono_literals;

struct ReadPart {
  QRect rect;
  QImage pixels;
};

struct ReadMessage {
  int format = 0;
  bool stale = false;
  int opacity = 0;
  QSize picture;
  std::vector<ReadPart> parts;
};

inline int U16(const QByteArray& bytes, qsizetype at) {
  return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

inline qsizetype U32(const QByteArray& bytes, qsizetype at) {
  return static_cast<qsizetype>(U16(bytes, at)) | static_cast<qsizetype>(U16(bytes, at + 2)) << 16;
}

// The message for `area` of `picture`, as the stream makes it.
inline QByteArray EncodeFrameMessage(const QImage& picture, const QRegion& area, int opacity, bool stale) {
  std::vector<EncodedPart> parts;
  for (const QRect& rect : FrameMessageParts(area, picture.size())) parts.push_back({rect, EncodeOpaquePng(picture.copy(rect))});
  return FrameMessage(picture.size(), parts, opacity, stale);
}

// The message as the page reads it; nothing when it is not one.
inline std::optional<ReadMessage> ReadFrameMessage(const QByteArray& bytes) {
  if (bytes.size() < kFrameMessageHeaderBytes) return std::nullopt;
  ReadMessage message;
  message.format = static_cast<std::uint8_t>(bytes[0]);
  message.stale = (static_cast<std::uint8_t>(bytes[1]) & kStaleFlag) != 0;
  message.opacity = static_cast<std::uint8_t>(bytes[2]);
  message.picture = QSize(U16(bytes, 4), U16(bytes, 6));
  qsizetype at = kFrameMessageHeaderBytes;
  for (int count = U16(bytes, 8); count > 0; --count) {
    if (at + kFramePartHeaderBytes > bytes.size()) return std::nullopt;
    ReadPart part{QRect(U16(bytes, at), U16(bytes, at + 2), U16(bytes, at + 4), U16(bytes, at + 6)), {}};
    const qsizetype length = U32(bytes, at + 8);
    at += kFramePartHeaderBytes;
    if (length > bytes.size() - at) return std::nullopt;
    if (!part.pixels.loadFromData(bytes.mid(at, length), "PNG")) return std::nullopt;
    at += length;
    message.parts.push_back(std::move(part));
  }
  if (at != bytes.size()) return std::nullopt;
  return message;
}

// Draws the parts of `message` on `picture`, as the page does.
inline void Apply(const ReadMessage& message, QImage& picture) {
  if (picture.size() != message.picture) {
    picture = QImage(message.picture, QImage::Format_RGB32);
    picture.fill(Qt::black);
  }
  QPainter painter(&picture);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const ReadPart& part : message.parts) painter.drawImage(part.rect.topLeft(), part.pixels);
}

inline QImage InRgb(const QImage& picture) { return picture.convertToFormat(QImage::Format_RGB32); }

// A 1024 x 650 opaque picture whose frame `n` differs from frame n - 1 in a
// few bands (a needle moving, a readout changing), with varied pixels.
inline QImage MovingPicture(int n) {
  QImage picture(1024, 650, QImage::Format_ARGB32_Premultiplied);
  picture.fill(QColor(20, 40, 60));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(250, 250, 250), 3));
  painter.drawLine(512, 325, 512 + (n * 7) % 400, 100 + (n * 3) % 200);
  painter.fillRect(40 + (n % 50) * 4, 500, 60, 30, QColor(255, 120 + n % 100, 0));
  painter.drawText(700, 600, QString::number(n));
  return picture;
}

class WebTest : public ::testing::Test {
 protected:
  // Runs the event loop until `done` or `limit` has passed; whether `done`.
  bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > limit.count()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }

  void spinFor(std::chrono::milliseconds time) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < time.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

 private:
  int argc_ = 1;
  char name_[8] = "test";
  char* argv_[2] = {name_, nullptr};
  QGuiApplication app_{argc_, argv_};
};

// A browser stand-in: keeps what it is sent, and acknowledges each message
// at once unless held.
class BrowserStandIn : public QObject {
 public:
  explicit BrowserStandIn(quint16 port, const QString& path = QStringLiteral("/stream")) {
    connect(&socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& bytes) {
      messages.push_back(bytes);
      const std::optional<ReadMessage> read = ReadFrameMessage(bytes);
      if (read && !read->parts.empty()) pictures.push_back(bytes);
      if (!held) acknowledge();
    });
    connect(&socket, &QWebSocket::disconnected, this, [this] { closed = true; });
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(path)));
  }

  void acknowledge() { socket.sendBinaryMessage(QByteArray(1, '\1')); }

  QWebSocket socket;
  std::vector<QByteArray> messages;
  // Those of the messages that carry pixels: not the keep-alives, which a
  // second without a change brings.
  std::vector<QByteArray> pictures;
  bool held = false;
  bool closed = false;
};

}  // namespace mfi::test
