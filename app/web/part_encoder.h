#pragma once
// Encodes parts of the picture as PNGs on a thread of its own, so that a
// browser's pixels never cost the display a frame. Work is handed over as
// tiles already copied out of the picture; each batch's PNGs come back, in
// order, on the thread that owns the encoder: from its event loop, or at
// once when that thread waits for them (during a frame's pause, which holds
// the event loop). Destroying the encoder waits for the batch being encoded
// and drops the ones queued and the results not yet delivered.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace mfi {

class PartEncoder : public QObject {
  Q_OBJECT
 public:
  using Encoded = std::function<void(std::vector<QByteArray> pngs)>;

  PartEncoder();
  ~PartEncoder() override;

  // Encodes each of `tiles` (opaque images owned by no one else) and
  // calls `encoded` with their PNGs, in the same order, on this thread.
  void encode(std::vector<QImage> tiles, Encoded encoded);

  // Waits until every batch handed over is encoded, or until `deadline`,
  // and delivers each one encoded by then.
  void deliverEncodedBy(std::chrono::steady_clock::time_point deadline);

 private:
  // Delivers, oldest first, the batches encoded so far.
  void deliverEncoded();

  // The callers of the batches handed over and not yet delivered, oldest
  // first: the worker encodes them in that order.
  std::deque<Encoded> waiting_;
  // PNGs of the batches encoded and not yet delivered, oldest first.
  std::mutex encodedLock_;
  std::condition_variable batchEncoded_;
  std::deque<std::vector<QByteArray>> encoded_;
  QThread thread_;
  // Lives on `thread_`: what is posted to it runs there.
  QObject worker_;
};

}  // namespace mfi
