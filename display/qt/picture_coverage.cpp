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

std::vector<std::vector<ColumnSpan>> VisibleSpansByBand(const QImage& picture, int bandRows, int narrowestGap,
                                                        int narrowestOpaque) {
  std::vector<std::vector<ColumnSpan>> bands;
  const bool alpha = picture.hasAlphaChannel();
  const auto width = static_cast<std::size_t>(picture.width());
  std::vector<bool> visible(width);
  std::vector<bool> opaque(width);
  for (int top = 0; top < picture.height(); top += bandRows) {
    std::fill(visible.begin(), visible.end(), !alpha);
    std::fill(opaque.begin(), opaque.end(), true);
    for (int row = top; alpha && row < std::min(top + bandRows, picture.height()); ++row) {
      const QRgb* line = Row(picture, row);
      for (std::size_t column = 0; column < width; ++column) {
        const int coverage = qAlpha(line[column]);
        if (coverage != 0) visible[column] = true;
        if (coverage != 255) opaque[column] = false;
      }
    }
    std::vector<ColumnSpan> spans;
    for (std::size_t column = 0; column < width;) {
      // A run of columns opaque throughout the band, wide enough to stand alone.
      std::size_t end = column;
      while (end < width && opaque[end]) ++end;
      if (end - column >= static_cast<std::size_t>(narrowestOpaque)) {
        spans.push_back({static_cast<int>(column), static_cast<int>(end), true});
        column = end;
        continue;
      }
      if (visible[column]) {
        const int left = static_cast<int>(column);
        const bool joins = !spans.empty() && !spans.back().opaque && left - spans.back().right < narrowestGap;
        if (joins) {
          spans.back().right = left + 1;
        } else {
          spans.push_back({left, left + 1, false});
        }
      }
      ++column;
    }
    bands.push_back(std::move(spans));
  }
  return bands;
}

}  // namespace mfi
