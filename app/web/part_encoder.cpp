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
    {
      const std::lock_guard<std::mutex> lock(encodedLock_);
      encoded_.push_back(std::move(pngs));
    }
    batchEncoded_.notify_one();
    // A batch delivered while this thread waited for it leaves nothing here.
    QMetaObject::invokeMethod(this, &PartEncoder::deliverEncoded, Qt::QueuedConnection);
  });
}

void PartEncoder::deliverEncodedBy(std::chrono::steady_clock::time_point deadline) {
  {
    std::unique_lock<std::mutex> lock(encodedLock_);
    batchEncoded_.wait_until(lock, deadline, [this] { return encoded_.size() >= waiting_.size(); });
  }
  deliverEncoded();
}

void PartEncoder::deliverEncoded() {
  for (;;) {
    std::vector<QByteArray> pngs;
    {
      const std::lock_guard<std::mutex> lock(encodedLock_);
      if (encoded_.empty()) return;
      pngs = std::move(encoded_.front());
      encoded_.pop_front();
    }
    Encoded encoded = std::move(waiting_.front());
    waiting_.pop_front();
    // May hand over more batches, which come after those delivered here.
    encoded(std::move(pngs));
  }
}

}  // namespace mfi
