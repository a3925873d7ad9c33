#include "display/qt/picture_coverage.h"

#include <QRgb>

#include <algorithm>

namespace mfi {
namespace {

// The side of the square blocks in which a picture's opaque pixels are kept.
constexpr int kOpaqueBlock = 8;

const QRgb* Row(const QImage& picture, int row) { return reinterpret_cast<const QRgb*>(picture.constScanLine(row)); }

}  // namespace

QRect VisiblePixels(const QImage& picture) {
  if (!picture.hasAlphaChannel()) return picture.rect();
  int left = picture.width();
  int right = -1;
  int top = picture.height();
  int bottom = -1;
  for (int row = 0; row < picture.height(); ++row) {
    const QRgb* line = Row(picture, row);
    for (int column = 0; column < picture.width(); ++column) {
      if (qAlpha(line[column]) == 0) continue;
      left = std::min(left, column);
      right = std::max(right, column);
      top = std::min(top, row);
      bottom = row;
    }
  }
  if (right < 0) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRegion OpaqueBlocks(const QImage& picture) {
  if (!picture.hasAlphaChannel()) return QRegion(picture.rect());
  const auto blockOpaque = [&](int left, int top) {
    for (int row = top; row < std::min(top + kOpaqueBlock, picture.height()); ++row) {
      const QRgb* line = Row(picture, row);
      for (int column = left; column < std::min(left + kOpaqueBlock, picture.width()); ++column) {
        if (qAlpha(line[column]) != 255) return false;
      }
    }
    return true;
  };
  // Sorted by top, then left, with side-by-side blocks joined: as QRegion takes them.
  std::vector<QRect> blocks;
  for (int top = 0; top < picture.height(); top += kOpaqueBlock) {
    bool joinable = false;
    for (int left = 0; left < picture.width(); left += kOpaqueBlock) {
      const bool opaque = blockOpaque(left, top);
      const QRect block(left, top, std::min(kOpaqueBlock, picture.width() - left),
                        std::min(kOpaqueBlock, picture.height() - top));
      if (opaque && joinable) {
        blocks.back().setRight(block.right());
      } else if (opaque) {
        blocks.push_back(block);
      }
      joinable = opaque;
    }
  }
  QRegion region;
  region.setRects(blocks.data(), static_cast<int>(blocks.size()));
  return region;
}

std::vector<std::vector<ColumnSpan>> VisibleSpansByBand(const QImage& picture, int bandRows, int narrowestGap) {
  std::vector<std::vector<ColumnSpan>> bands;
  const bool alpha = picture.hasAlphaChannel();
  std::vector<bool> visible(static_cast<std::size_t>(picture.width()));
  for (int top = 0; top < picture.height(); top += bandRows) {
    std::fill(visible.begin(), visible.end(), !alpha);
    for (int row = top; alpha && row < std::min(top + bandRows, picture.height()); ++row) {
      const QRgb* line = Row(picture, row);
      for (int column = 0; column < picture.width(); ++column) {
        if (qAlpha(line[column]) != 0) visible[static_cast<std::size_t>(column)] = true;
      }
    }
    std::vector<ColumnSpan> spans;
    for (int column = 0; column < picture.width(); ++column) {
      if (!visible[static_cast<std::size_t>(column)]) continue;
      if (!spans.empty() && column - spans.back().right < narrowestGap) {
        spans.back().right = column + 1;
      } else {
        spans.push_back({column, column + 1});
      }
    }
    bands.push_back(std::move(spans));
  }
  return bands;
}

}  // namespace mfi
