#pragma once
// The browser stream as an output of the frame loop. It keeps its own copy
// of the picture, brought up to date where each frame changed it, so that a
// browser that joins, or catches up after a stall, is sent pixels the frame
// loop no longer lends. Each browser is paced on its own (client_pacing.h);
// a part of the picture that several browsers want alike is encoded once,
// off the frame loop's thread (part_encoder.h). A browser's message for a
// frame is taken as soon as the frame is drawn and sent as soon as its parts
// are encoded, within the frame's pause: a browser shows the frame while the
// window waits for the pause to end. A message waiting for its parts to be
// encoded is in flight for its browser's pacing.

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/web/client_pacing.h"
#include "app/web/part_encoder.h"
#include "app/finished_frame.h"

class QWebSocket;

namespace mfi {

// The largest message a browser sends: the acknowledgement of a frame.
inline constexpr int kLargestControlMessage = 16;

class BrowserStream : public QObject, public FrameOutput {
  Q_OBJECT
 public:
  // At most `clientLimit` browsers, each sent at most `bytesPerSecondEach`
  // on average (0: no budget).
  explicit BrowserStream(int clientLimit, std::int64_t bytesPerSecondEach = 0);
  ~BrowserStream() override;

  void drawn(const FinishedFrame& frame) override;
  void duringPause(std::chrono::steady_clock::time_point pauseEnds) override;
  void show(const FinishedFrame& frame) override;

  // Feeds a browser that opened the stream from now on; past the limit it is
  // told why and closed.
  void addClient(std::unique_ptr<QWebSocket> socket);

  int clientCount() const { return static_cast<int>(clients_.size()); }

 private:
  struct Client;
  struct EncodedPng;
  struct Message;

  void takeFrame(const FinishedFrame& frame);
  // The PNGs of `rects` of the picture as it is now; those not encoded yet
  // are handed to the encoder, in one batch.
  std::vector<std::shared_ptr<const EncodedPng>> partsOf(const std::vector<QRect>& rects);
  void sendWhatIsDue(Client& client);
  // Sends each message whose parts are all encoded by now.
  void sendEncodedMessages();
  void secondPassed();
  void takeControlMessage(QWebSocket* socket, qsizetype size);
  // Stops feeding the browser of `socket`; closes it, with the reason, when given.
  void dispose(QWebSocket* socket, const std::optional<QString>& closeReason);
  std::vector<std::unique_ptr<Client>>::iterator findClient(QWebSocket* socket);

  int clientLimit_;
  std::int64_t bytesPerSecondEach_;
  QImage picture_;
  int opacity_ = kOpaque;
  bool stale_ = false;
  // The last frame was taken before its pause; its show has nothing to do.
  bool frameTaken_ = false;
  std::vector<std::unique_ptr<Client>> clients_;
  // The parts of the picture as it is now, encoded or being encoded:
  // browsers that keep pace want the same ones, and those catching up many
  // of them. A message holds its own parts when the picture moves on.
  std::map<std::array<int, 4>, std::shared_ptr<const EncodedPng>> encodedParts_;
  QTimer everySecond_;
  // Last: destroyed first, so no encoding comes back to a stream half gone.
  PartEncoder encoder_;
};

}  // namespace mfi
