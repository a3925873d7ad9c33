/*
 * Each batch goes to the worker thread as one posted call and its PNGs come back as another. Both
 * hops keep their order, so the callback at the front of the queue belongs to the batch that
 * arrives. The queue has no lock: encode must be called on the thread that owns this object.
 */
#include "app/web/part_encoder.h"

#include <memory>
#include <utility>

#include "app/web/png_writer.h"

namespace mfi {

PartEncoder::PartEncoder() {
  thread_.setObjectName(QStringLiteral("browser part encoder"));
  worker_.moveToThread(&thread_);
  thread_.start();
}

PartEncoder::~PartEncoder() {
  // The worker's pending batches are dropped with it; results already posted
  // here are dropped with this object.
  thread_.quit();
  thread_.wait();
}

void PartEncoder::encode(std::vector<QImage> tiles, Encoded encoded) {
  waiting_.push_back(std::move(encoded));
  auto handed = std::make_shared<std::vector<QImage>>(std::move(tiles));
  QMetaObject::invokeMethod(&worker_, [this, handed] {
    std::vector<QByteArray> pngs;
    pngs.reserve(handed->size());
    for (const QImage& tile : *handed) pngs.push_back(EncodeOpaquePng(tile));
    handed->clear();
    QMetaObject::invokeMethod(
        this, [this, pngs = std::move(pngs)]() mutable { deliver(std::move(pngs)); }, Qt::QueuedConnection);
  });
}

void PartEncoder::deliver(std::vector<QByteArray> pngs) {
  Encoded encoded = std::move(waiting_.front());
  // Removed before the call, so that a callback which encodes again finds its own batch already
  // gone.
  waiting_.pop_front();
  encoded(std::move(pngs));
}

}  // namespace mfi
