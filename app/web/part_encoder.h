#pragma once
// Encodes parts of the picture as PNGs on a thread of its own, so that a
// browser's pixels never cost the display a frame. Work is handed over as
// tiles already copied out of the picture; each batch's PNGs come back, in
// order, on the thread that owns the encoder. Destroying the encoder waits
// for the batch being encoded and drops the ones queued and the results not
// yet delivered.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QThread>

#include <deque>
#include <functional>
#include <vector>

namespace mfi {

class PartEncoder : public QObject {
  Q_OBJECT
 public:
  using Encoded = std::function<void(std::vector<QByteArray> pngs)>;

  PartEncoder();
  ~PartEncoder() override;

  // Encodes each of `tiles` (opaque images owned by no one else) and
  // calls `encoded` with their PNGs, in the same order, from the event loop.
  void encode(std::vector<QImage> tiles, Encoded encoded);

  // Batches handed over and not yet delivered.
  int batchesWaiting() const { return static_cast<int>(waiting_.size()); }

 private:
  void deliver(std::vector<QByteArray> pngs);

  // The callers of the batches handed over and not yet delivered, oldest
  // first: the worker encodes them in that order.
  std::deque<Encoded> waiting_;
  QThread thread_;
  // Lives on `thread_`: what is posted to it runs there.
  QObject worker_;
};

}  // namespace mfi
