#include "app/changed_area.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace mfi {
namespace {

// Wide, flat tiles: a moving needle marks few pixels beyond its own, and
// comparing them costs a fraction of the stretching they save. Flying the
// demo, tiles twice as wide had the window stretch and send half as many
// pixels again; smaller ones cost more in paints than they saved.
constexpr int kTileWidth = 32;
constexpr int kTileHeight = 16;

// Window coordinate of a picture coordinate, rounded down or up.
int scaledDown(int coordinate, int picture, int window) {
  return static_cast<int>(std::int64_t{coordinate} * window / picture);
}
int scaledUp(int coordinate, int picture, int window) {
  return static_cast<int>((std::int64_t{coordinate} * window + picture - 1) / picture);
}

// Columns [first, end) of a row of tiles, whole tiles but at the right edge.
struct TileColumns {
  int first;
  int end;
};

// The whole tiles, from left to right, that hold the parts of a row of tiles
// the frame drew in (`drawnInRow`), side-by-side ones joined: the gauges
// apart on the page are compared apart, not with the columns between them.
void tileColumnsDrawn(const QRegion& drawnInRow, int pictureWidth, std::vector<TileColumns>& spans) {
  spans.clear();
  for (const QRect& part : drawnInRow) {
    spans.push_back({part.left() / kTileWidth * kTileWidth,
                     std::min(pictureWidth, (part.right() / kTileWidth + 1) * kTileWidth)});
  }
  std::sort(spans.begin(), spans.end(), [](const TileColumns& a, const TileColumns& b) { return a.first < b.first; });
  std::size_t joined = 0;
  for (const TileColumns& span : spans) {
    if (joined > 0 && span.first <= spans[joined - 1].end) {
      spans[joined - 1].end = std::max(spans[joined - 1].end, span.end);
    } else {
      spans[joined++] = span;
    }
  }
  spans.resize(joined);
}

}  // namespace

QRegion TakeChangedTiles(QImage& shown, const QImage& next, const QRegion& drawn) {
  if (shown.size() != next.size() || shown.format() != next.format() || next.depth() % 8 != 0) {
    shown = next.copy();
    return QRegion(next.rect());
  }
  const int pixelBytes = next.depth() / 8;
  const auto bytes = [&](int width) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(pixelBytes); };
  const auto differ = [&](int row, int left, int width) {
    return std::memcmp(shown.constScanLine(row) + bytes(left), next.constScanLine(row) + bytes(left), bytes(width)) != 0;
  };
  // Sorted by top, then left, with side-by-side tiles joined: as QRegion takes them.
  std::vector<QRect> tiles;
  std::vector<int> changedRows;
  std::vector<TileColumns> spans;
  for (int top = 0; top < next.height(); top += kTileHeight) {
    const int height = std::min(kTileHeight, next.height() - top);
    tileColumnsDrawn(drawn & QRect(0, top, next.width(), height), next.width(), spans);
    for (const TileColumns& span : spans) {
      changedRows.clear();
      for (int row = top; row < top + height; ++row) {
        if (differ(row, span.first, span.end - span.first)) changedRows.push_back(row);
      }
      if (changedRows.empty()) continue;
      bool joinable = false;
      for (int left = span.first; left < span.end; left += kTileWidth) {
        const int width = std::min(kTileWidth, span.end - left);
        const bool changed =
            std::any_of(changedRows.begin(), changedRows.end(), [&](int row) { return differ(row, left, width); });
        if (changed) {
          for (int row = top; row < top + height; ++row) {
            std::memcpy(shown.scanLine(row) + bytes(left), next.constScanLine(row) + bytes(left), bytes(width));
          }
        }
        if (changed && joinable) {
          tiles.back().setRight(left + width - 1);
        } else if (changed) {
          tiles.emplace_back(left, top, width, height);
        }
        joinable = changed;
      }
    }
  }
  QRegion region;
  region.setRects(tiles.data(), static_cast<int>(tiles.size()));
  return region;
}

QRegion WindowArea(const QRegion& area, QSize picture, QSize window) {
  if (picture.isEmpty() || window.isEmpty()) return {};
  // A window pixel blends the picture pixels nearest its centre: those that
  // a changed pixel reaches lie within one picture pixel of it.
  QRegion shown;
  for (const QRect& rect : area) {
    const int left = scaledDown(std::max(0, rect.left() - 1), picture.width(), window.width());
    const int top = scaledDown(std::max(0, rect.top() - 1), picture.height(), window.height());
    const int right = scaledUp(rect.right() + 2, picture.width(), window.width());
    const int bottom = scaledUp(rect.bottom() + 2, picture.height(), window.height());
    shown += QRect(left, top, std::min(right, window.width()) - left, std::min(bottom, window.height()) - top);
  }
  return shown;
}

}  // namespace mfi
