/*
 * Turns finished frames into messages of PNG parts for each connected browser. A frame is copied
 * into the stream's own picture and its changed area is noted with each client's pacing. When the
 * pacing yields an update, the message waits in its client until the encoder has delivered its
 * parts, and is then sent. A frame, a joining browser, an acknowledgement or the passing second
 * can prompt the next update. Clients must not be removed while clients_ is looped over, so
 * removals are gathered or queued.
 */
#include "app/web/browser_stream.h"

#include <QPointer>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <cstring>

#include "app/web/frame_message.h"

namespace mfi {
namespace {

// A socket that is closed goes once its peer has taken the close, or has
// stayed quiet this long.
constexpr int kCloseGraceMs = 2000;
constexpr int kSecondMs = 1000;

// Takes over a socket that no client owns any more. Its old connections are cut first, so nothing
// it still receives reaches the stream; deletion is then tied to its disconnection, which the
// timer forces if the peer stays quiet. The timer has the socket as its context and so lapses with
// it.
void closeAndDispose(QWebSocket* socket, QWebSocketProtocol::CloseCode code, const QString& reason) {
  socket->disconnect();
  QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
  QTimer::singleShot(kCloseGraceMs, socket, &QWebSocket::abort);
  socket->close(code, reason);
}

// Copies `area` of `from` into `into`; both are 32-bit images of one size.
void copyArea(QImage& into, const QImage& from, const QRegion& area) {
  // Clipping to the picture keeps the row copies inside both images. At four bytes a pixel, a
  // rectangle with left 10 and width 3 copies bytes 40 to 51 of each row.
  for (const QRect& rect : area & into.rect()) {
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width()) * 4;
    const std::size_t rowStart = static_cast<std::size_t>(rect.left()) * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      std::memcpy(into.scanLine(y) + rowStart, from.constScanLine(y) + rowStart, rowBytes);
    }
  }
}

QString refusal(int clientLimit) {
  return QStringLiteral("This display already feeds %1 browsers, as many as it was started for (--web-clients).")
      .arg(clientLimit);
}

}  // namespace

// A part's PNG, once the encoder has delivered it.
struct BrowserStream::EncodedPng {
  QByteArray png;
  bool ready = false;
};

// A message taken from a browser's pacing, sent once its parts are encoded.
struct BrowserStream::Message {
  // The entries of `rects` and `pngs` belong together by index. Sharing the PNGs keeps them alive
  // after the stream has dropped them for a newer picture.
  StreamUpdate update;
  QSize picture;
  std::vector<QRect> rects;
  std::vector<std::shared_ptr<const EncodedPng>> pngs;

  // True at once for a message without parts, which then waits for no encoding.
  bool encoded() const {
    return std::all_of(pngs.begin(), pngs.end(), [](const auto& part) { return part->ready; });
  }
};

struct BrowserStream::Client {
  std::unique_ptr<QWebSocket> socket;
  ClientPacing pacing;
  std::optional<Message> waiting;
};

BrowserStream::BrowserStream(int clientLimit, std::int64_t bytesPerSecondEach)
    : clientLimit_(clientLimit), bytesPerSecondEach_(bytesPerSecondEach) {
  connect(&everySecond_, &QTimer::timeout, this, &BrowserStream::secondPassed);
  everySecond_.start(kSecondMs);
}

BrowserStream::~BrowserStream() {
  // The sockets are destroyed with clients_ after this body; a signal they give then must not
  // reach the stream.
  for (const auto& client : clients_) client->socket->disconnect(this);
}

void BrowserStream::drawn(const FinishedFrame& frame) {
  takeFrame(frame);
  frameTaken_ = true;
  for (const auto& client : clients_) sendWhatIsDue(*client);
}

void BrowserStream::duringPause(std::chrono::steady_clock::time_point pauseEnds) {
  encoder_.deliverEncodedBy(pauseEnds);
}

// A frame already taken by drawn() is skipped once here; taking it again would report the same
// change to every pacing twice.
void BrowserStream::show(const FinishedFrame& frame) {
  if (frameTaken_) {
    frameTaken_ = false;
    return;
  }
  takeFrame(frame);
  for (const auto& client : clients_) sendWhatIsDue(*client);
}

void BrowserStream::takeFrame(const FinishedFrame& frame) {
  QRegion changed = frame.changed;
  // The first frame comes this way too, as the picture is still null. A changed size or format
  // rules out copying by area, so the whole picture counts as changed.
  if (picture_.size() != frame.picture.size() || picture_.format() != frame.picture.format()) {
    picture_ = frame.picture.copy();
    changed = picture_.rect();
  } else {
    copyArea(picture_, frame.picture, changed);
  }
  // Any changed pixel drops all the parts, even those outside the changed area; a frame that
  // alters only opacity or staleness keeps them.
  if (!changed.isEmpty()) encodedParts_.clear();
  opacity_ = frame.opacity;
  stale_ = frame.stale;
  for (const auto& client : clients_) client->pacing.frameFinished(changed, opacity_, stale_);
}

void BrowserStream::secondPassed() {
  // Disposing erases from clients_, which would upset the loop below, so the sockets are gathered
  // first.
  std::vector<QWebSocket*> gone;
  for (const auto& client : clients_) {
    client->pacing.secondPassed();
    if (client->pacing.gone()) gone.push_back(client->socket.get());
    else sendWhatIsDue(*client);
  }
  for (QWebSocket* socket : gone) dispose(socket, QStringLiteral("No frame was acknowledged for too long."));
}

void BrowserStream::addClient(std::unique_ptr<QWebSocket> socket) {
  if (clientCount() >= clientLimit_) {
    closeAndDispose(socket.release(), QWebSocketProtocol::CloseCodeNormal, refusal(clientLimit_));
    return;
  }
  QWebSocket* raw = socket.get();
  raw->setMaxAllowedIncomingFrameSize(kLargestControlMessage);
  raw->setMaxAllowedIncomingMessageSize(kLargestControlMessage);
  connect(raw, &QWebSocket::binaryMessageReceived, this,
          [this, raw](const QByteArray& message) { takeControlMessage(raw, message.size()); });
  // Text is measured in UTF-8 bytes, not characters: ten letters "é" make 20 bytes, more than the
  // 16 allowed.
  connect(raw, &QWebSocket::textMessageReceived, this,
          [this, raw](const QString& message) { takeControlMessage(raw, message.toUtf8().size()); });
  // Queued: a socket may drop while the clients are being sent to.
  connect(
      raw, &QWebSocket::disconnected, this,
      [this, socket = QPointer<QWebSocket>(raw)] {
        // By the time the queued call runs the socket may be deleted, which leaves the pointer
        // null, or already released, in which case dispose() finds no client.
        if (socket) dispose(socket, std::nullopt);
      },
      Qt::QueuedConnection);
  auto client = std::make_unique<Client>(Client{std::move(socket), ClientPacing(bytesPerSecondEach_), std::nullopt});
  // A joining browser has nothing yet, so the whole picture counts as changed for it; before the
  // first frame there is none to send.
  if (!picture_.isNull()) client->pacing.frameFinished(picture_.rect(), opacity_, stale_);
  clients_.push_back(std::move(client));
  sendWhatIsDue(*clients_.back());
}

void BrowserStream::sendWhatIsDue(Client& client) {
  const std::optional<StreamUpdate> update = client.pacing.takeUpdate();
  if (!update) return;
  Message message{*update, picture_.size(), FrameMessageParts(update->area, picture_.size()), {}};
  message.pngs = partsOf(message.rects);
  client.waiting = std::move(message);
  // When other browsers have already had all these parts encoded, no encoder call follows for
  // them, so the message must be sent from here.
  sendEncodedMessages();
}

std::vector<std::shared_ptr<const BrowserStream::EncodedPng>> BrowserStream::partsOf(const std::vector<QRect>& rects) {
  std::vector<std::shared_ptr<const EncodedPng>> parts;
  std::vector<QImage> tiles;
  std::vector<std::shared_ptr<EncodedPng>> toEncode;
  for (const QRect& rect : rects) {
    // A missing entry is created null and filled below before its encoding is done, so a second
    // browser wanting the same rectangle shares it instead of encoding it again.
    std::shared_ptr<const EncodedPng>& part = encodedParts_[{rect.x(), rect.y(), rect.width(), rect.height()}];
    if (!part) {
      auto fresh = std::make_shared<EncodedPng>();
      toEncode.push_back(fresh);
      // A copy of its own, since picture_ may be overwritten by the next frame while the encoder
      // works.
      tiles.push_back(picture_.copy(rect));
      part = fresh;
    }
    parts.push_back(part);
  }
  // At most one batch a browser: one for the message it has in flight.
  if (tiles.empty()) return parts;
  // `tiles` and `toEncode` run in step: with rectangles A, B and C wanted and B known already,
  // they hold A and C, and pngs[1] goes to C. The callback shares the entries, so clearing
  // encodedParts_ meanwhile does no harm.
  encoder_.encode(std::move(tiles), [this, toEncode = std::move(toEncode)](std::vector<QByteArray> pngs) {
    for (std::size_t n = 0; n < toEncode.size(); ++n) {
      toEncode[n]->png = std::move(pngs[n]);
      toEncode[n]->ready = true;
    }
    sendEncodedMessages();
  });
  return parts;
}

void BrowserStream::sendEncodedMessages() {
  for (const auto& client : clients_) {
    if (!client->waiting || !client->waiting->encoded()) continue;
    const Message& message = *client->waiting;
    std::vector<EncodedPart> parts;
    parts.reserve(message.rects.size());
    for (std::size_t n = 0; n < message.rects.size(); ++n) parts.push_back({message.rects[n], message.pngs[n]->png});
    const QByteArray bytes = FrameMessage(message.picture, parts, message.update.opacity, message.update.stale);
    client->socket->sendBinaryMessage(bytes);
    client->pacing.sent(bytes.size());
    // Written out now: during a frame's pause the event loop, which would
    // write it, is held.
    client->socket->flush();
    // Cleared last, because `message` refers into it. Until then an acknowledgement counts as out
    // of turn.
    client->waiting.reset();
  }
}

void BrowserStream::takeControlMessage(QWebSocket* socket, qsizetype size) {
  const auto found = findClient(socket);
  if (found == clients_.end()) return;
  // Anything but the acknowledgement of the message in flight, once sent, is
  // not the page talking.
  if (size > kLargestControlMessage || (*found)->waiting || !(*found)->pacing.acknowledge()) {
    dispose(socket, QStringLiteral("Only the acknowledgement of a frame may be sent."));
    return;
  }
  // The acknowledgement may have made room for what changed while the message was in flight.
  sendWhatIsDue(**found);
}

void BrowserStream::dispose(QWebSocket* socket, const std::optional<QString>& closeReason) {
  const auto found = findClient(socket);
  if (found == clients_.end()) return;
  // The socket leaves its client before the client is erased, because this can run inside one of
  // the socket's own signals, where deleting it at once would pull it from under its caller. Both
  // branches below leave the deletion to the event loop.
  QWebSocket* released = (*found)->socket.release();
  clients_.erase(found);
  if (closeReason) {
    closeAndDispose(released, QWebSocketProtocol::CloseCodePolicyViolated, *closeReason);
  } else {
    released->disconnect(this);
    released->deleteLater();
  }
}

std::vector<std::unique_ptr<BrowserStream::Client>>::iterator BrowserStream::findClient(QWebSocket* socket) {
  return std::find_if(clients_.begin(), clients_.end(),
                      [socket](const auto& client) { return client->socket.get() == socket; });
}

}  // namespace mfi
