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

// Columns [first, end).
struct Columns {
  int first;
  int end;
};

// Sorts `spans` and joins those that overlap or touch.
void JoinTouching(std::vector<Columns>& spans) {
  std::sort(spans.begin(), spans.end(), [](const Columns& a, const Columns& b) { return a.first < b.first; });
  std::size_t joined = 0;
  for (const Columns& span : spans) {
    if (joined > 0 && span.first <= spans[joined - 1].end) {
      spans[joined - 1].end = std::max(spans[joined - 1].end, span.end);
    } else {
      spans[joined++] = span;
    }
  }
  spans.resize(joined);
}

// The whole tiles, from left to right, that hold the parts of a row of tiles
// the frame drew in (`drawnInRow`), side-by-side ones joined (whole tiles but
// at the right edge): the gauges apart on the page are compared apart, not
// with the columns between them.
void tileColumnsDrawn(const QRegion& drawnInRow, int pictureWidth, std::vector<Columns>& spans) {
  spans.clear();
  for (const QRect& part : drawnInRow) {
    spans.push_back({part.left() / kTileWidth * kTileWidth,
                     std::min(pictureWidth, (part.right() / kTileWidth + 1) * kTileWidth)});
  }
  JoinTouching(spans);
}

// Pixels of the picture's format, premultiplied ARGB: compared as whole words.
using Pixel = std::uint32_t;
constexpr int kPixelBits = 32;

// A picture's rows, found by arithmetic: a call per row cost more than the
// comparing of many of them.
class PixelRows {
 public:
  explicit PixelRows(const QImage& image) : bits_(image.constBits()), stride_(image.bytesPerLine()) {}
  const Pixel* operator[](int row) const { return reinterpret_cast<const Pixel*>(bits_ + stride_ * row); }

 private:
  const uchar* bits_;
  qsizetype stride_;
};

// The smallest rectangle holding the pixels of a tile (columns [left, left +
// width), `rows` of it) where `shown` and `next` differ; empty when none does.
QRect changedPixels(const PixelRows& shown, const PixelRows& next, const std::vector<int>& rows, int left, int width) {
  QRect changed;
  for (const int row : rows) {
    const Pixel* was = shown[row] + left;
    const Pixel* now = next[row] + left;
    if (std::memcmp(was, now, sizeof(Pixel) * width) == 0) continue;
    int first = 0;
    while (was[first] == now[first]) ++first;
    int last = width - 1;
    while (was[last] == now[last]) --last;
    changed |= QRect(left + first, row, last - first + 1, 1);
  }
  return changed;
}

// The union of `rects`, built in one pass as a region keeps it: rows cut
// wherever a rectangle starts or ends, and within each cut the columns of
// the rectangles across it joined. Joining the rectangles one by one to a
// region (or in pairs) costs a region's own arithmetic for each.
QRegion Joined(const std::vector<QRect>& rects) {
  std::vector<int> cuts;
  for (const QRect& rect : rects) {
    if (rect.isEmpty()) continue;
    cuts.push_back(rect.top());
    cuts.push_back(rect.bottom() + 1);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<QRect> bands;
  std::size_t lastBand = 0;  // where the band above starts in `bands`
  std::vector<Columns> columns;
  for (std::size_t cut = 0; cut + 1 < cuts.size(); ++cut) {
    const int top = cuts[cut];
    const int end = cuts[cut + 1];
    columns.clear();
    for (const QRect& rect : rects) {
      if (!rect.isEmpty() && rect.top() <= top && rect.bottom() >= end - 1) {
        columns.push_back({rect.left(), rect.right() + 1});
      }
    }
    JoinTouching(columns);
    // A band with the columns of the band just above it lengthens that band.
    const bool sameAsAbove =
        !bands.empty() && bands.back().bottom() + 1 == top && bands.size() - lastBand == columns.size() &&
        std::equal(columns.begin(), columns.end(), bands.begin() + static_cast<std::ptrdiff_t>(lastBand),
                   [](const Columns& span, const QRect& rect) {
                     return span.first == rect.left() && span.end == rect.right() + 1;
                   });
    if (sameAsAbove) {
      for (std::size_t k = lastBand; k < bands.size(); ++k) bands[k].setBottom(end - 1);
      continue;
    }
    lastBand = bands.size();
    for (const Columns& span : columns) bands.emplace_back(span.first, top, span.end - span.first, end - top);
  }
  QRegion region;
  region.setRects(bands.data(), static_cast<int>(bands.size()));
  return region;
}

}  // namespace

QRegion TakeChangedTiles(QImage& shown, const QImage& next, const QRegion& drawn) {
  if (shown.size() != next.size() || shown.format() != next.format() || next.depth() != kPixelBits) {
    shown = next.copy();
    return QRegion(next.rect());
  }
  PixelRows was(shown);
  const PixelRows now(next);
  // Taken at the first change, as taking them marks `shown` as rewritten
  // (and parts it from any image sharing its pixels, which moves them).
  uchar* shownBits = nullptr;
  const qsizetype shownStride = shown.bytesPerLine();
  const auto differ = [&](int row, int left, int width) {
    return std::memcmp(was[row] + left, now[row] + left, sizeof(Pixel) * width) != 0;
  };
  QRegion changed;
  std::vector<int> changedRows;
  std::vector<Columns> spans;
  for (int top = 0; top < next.height(); top += kTileHeight) {
    const int height = std::min(kTileHeight, next.height() - top);
    tileColumnsDrawn(drawn & QRect(0, top, next.width(), height), next.width(), spans);
    for (const Columns& span : spans) {
      changedRows.clear();
      for (int row = top; row < top + height; ++row) {
        if (differ(row, span.first, span.end - span.first)) changedRows.push_back(row);
      }
      if (changedRows.empty()) continue;
      // Side-by-side changed tiles make one rectangle: what changed in them.
      QRect run;
      for (int left = span.first; left < span.end; left += kTileWidth) {
        const QRect inTile = changedPixels(was, now, changedRows, left, std::min(kTileWidth, span.end - left));
        if (inTile.isEmpty()) {
          if (!run.isEmpty()) changed += run;
          run = QRect();
          continue;
        }
        if (shownBits == nullptr) {
          shownBits = shown.bits();
          was = PixelRows(shown);
        }
        for (int row = inTile.top(); row <= inTile.bottom(); ++row) {
          std::memcpy(reinterpret_cast<Pixel*>(shownBits + shownStride * row) + inTile.left(), now[row] + inTile.left(),
                      sizeof(Pixel) * inTile.width());
        }
        run |= inTile;
      }
      if (!run.isEmpty()) changed += run;
    }
  }
  return changed;
}

QRegion WindowArea(const QRegion& area, QSize picture, QSize window) {
  if (picture.isEmpty() || window.isEmpty()) return {};
  // A window pixel blends the picture pixels nearest its centre: those that
  // a changed pixel reaches lie within one picture pixel of it.
  std::vector<QRect> shown;
  shown.reserve(static_cast<std::size_t>(area.rectCount()));
  for (const QRect& rect : area) {
    const int left = scaledDown(std::max(0, rect.left() - 1), picture.width(), window.width());
    const int top = scaledDown(std::max(0, rect.top() - 1), picture.height(), window.height());
    const int right = scaledUp(rect.right() + 2, picture.width(), window.width());
    const int bottom = scaledUp(rect.bottom() + 2, picture.height(), window.height());
    shown.emplace_back(left, top, std::min(right, window.width()) - left, std::min(bottom, window.height()) - top);
  }
  return Joined(shown);
}

}  // namespace mfi
