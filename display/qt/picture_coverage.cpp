/*
 * Scans the alpha of a picture's pixels and turns it into rectangles, regions, outlines and spans
 * that bound what is visible or opaque. Splitting into parts first builds a table of visible-pixel
 * counts, then uses it to shrink rectangles, find transparent corridors and cut recursively where
 * the saved area pays for another part. The other scans read the rows directly. A picture without
 * an alpha channel counts as visible and opaque throughout, so its pixels are not read. Nothing is
 * kept between calls.
 */
#include "display/qt/picture_coverage.h"

#include <QRgb>

#include <algorithm>
#include <limits>

#include "display/qt/polygon_trim.h"

namespace mfi {
namespace {

// The side of the square blocks in which a picture's opaque pixels are kept.
constexpr int kOpaqueBlock = 8;

// The cast reads four bytes per pixel, so the picture must be in a 32-bit QImage format. Alpha
// sits in the same byte whether or not the colours are premultiplied.
const QRgb* Row(const QImage& picture, int row) { return reinterpret_cast<const QRgb*>(picture.constScanLine(row)); }

// Rows or columns of transparent pixels that a part may be split along.
constexpr int kNarrowestCorridor = 2;

// How many pixels of any rectangle of a picture are not fully transparent,
// each count in constant time (a summed-area table).
class VisibleCounts {
 public:
  // The table has one more row and column than the picture, all zero, so that a rectangle touching
  // the top or left edge needs no special case. Entry (c, r) counts the visible pixels in the c
  // columns and r rows before it.
  explicit VisibleCounts(const QImage& picture)
      : width_(picture.width() + 1), sums_(static_cast<std::size_t>(width_) * (picture.height() + 1), 0) {
    for (int row = 0; row < picture.height(); ++row) {
      const QRgb* line = Row(picture, row);
      const int* above = &at(1, row);
      int* sums = &at(1, row + 1);
      int inRow = 0;
      for (int column = 0; column < picture.width(); ++column) {
        inRow += qAlpha(line[column]) != 0 ? 1 : 0;
        // Everything above, up to this column, plus what this row has held so far; rows must
        // therefore be filled from the top.
        sums[column] = above[column] + inRow;
      }
    }
  }

  // `area` must lie inside the picture. QRect's right and bottom are inclusive, hence the + 1: for
  // columns 2 to 4 and rows 1 to 3 this is at(5, 4) - at(2, 4) - at(5, 1) + at(2, 1), the last
  // term restoring the corner subtracted twice.
  int within(const QRect& area) const {
    return at(area.right() + 1, area.bottom() + 1) - at(area.left(), area.bottom() + 1) -
           at(area.right() + 1, area.top()) + at(area.left(), area.top());
  }

  // The bounding rectangle of the visible pixels within `area`.
  QRect visibleWithin(QRect area) const {
    // Without this the loops below would find no line to stop at; with one visible pixel inside,
    // each side stops at the latest when it reaches it.
    if (within(area) == 0) return {};
    while (within(QRect(area.left(), area.top(), area.width(), 1)) == 0) area.setTop(area.top() + 1);
    while (within(QRect(area.left(), area.bottom(), area.width(), 1)) == 0) area.setBottom(area.bottom() - 1);
    while (within(QRect(area.left(), area.top(), 1, area.height())) == 0) area.setLeft(area.left() + 1);
    while (within(QRect(area.right(), area.top(), 1, area.height())) == 0) area.setRight(area.right() - 1);
    return area;
  }

 private:
  int& at(int column, int row) { return sums_[static_cast<std::size_t>(row) * width_ + column]; }
  int at(int column, int row) const { return sums_[static_cast<std::size_t>(row) * width_ + column]; }

  // Must stay declared before sums_, whose initializer uses it.
  int width_;
  std::vector<int> sums_;
};

qint64 Area(const QRect& rect) { return qint64{rect.width()} * rect.height(); }

// The part drawn for the visible pixels `visible`: with its frame inside.
QRect Framed(const QImage& picture, const QRect& visible) { return visible.adjusted(-1, -1, 1, 1) & picture.rect(); }

// A line of `visible`: the row or column `index` across it.
QRect LineOf(const QRect& visible, bool rows, int index) {
  return rows ? QRect(visible.left(), index, visible.width(), 1) : QRect(index, visible.top(), 1, visible.height());
}

// `visible` cut along every transparent corridor across it, between rows when
// `rows` is set, columns when not: the visible pixels of each slab between them.
std::vector<QRect> Slabs(const VisibleCounts& counts, const QRect& visible, bool rows) {
  const int first = rows ? visible.top() : visible.left();
  const int last = rows ? visible.bottom() : visible.right();
  std::vector<QRect> slabs;
  const auto addSlab = [&](int from, int to) {
    const QRect slab = rows ? QRect(visible.left(), from, visible.width(), to - from)
                            : QRect(from, visible.top(), to - from, visible.height());
    slabs.push_back(counts.visibleWithin(slab));
  };
  int slabStart = first;
  for (int index = first; index <= last;) {
    if (counts.within(LineOf(visible, rows, index)) != 0) {
      ++index;
      continue;
    }
    // The first and last lines of `visible` hold visible pixels.
    int corridorEnd = index;
    while (counts.within(LineOf(visible, rows, corridorEnd)) == 0) ++corridorEnd;
    // Two lines are the least that leave each side a transparent frame line of its own: with rows
    // 5 and 6 empty, the upper slab's frame takes row 5 and the lower one's row 6, so the framed
    // parts do not overlap. A narrower gap stays inside its slab.
    if (corridorEnd - index >= kNarrowestCorridor) {
      addSlab(slabStart, index);
      slabStart = corridorEnd;
    }
    index = corridorEnd;
  }
  // The last slab runs to the end of `visible`; with no corridor found it is the only one, and
  // equals `visible`.
  addSlab(slabStart, last + 1);
  return slabs;
}

// Tries both directions, keeps the cheaper cut and repeats on each slab, since a slab shrunk to
// its own pixels may have corridors that did not cross the whole. It ends because every cut leaves
// at least two smaller slabs.
void AddParts(const QImage& picture, const VisibleCounts& counts, const QRect& visible, int leastSaving,
              std::vector<QRect>& parts) {
  std::vector<QRect> best;
  qint64 bestCost = Area(Framed(picture, visible));
  for (const bool rows : {true, false}) {
    std::vector<QRect> slabs = Slabs(counts, visible, rows);
    // Each part beyond the first is charged `leastSaving` pixels. With 500, a framed area of 2000
    // cut into two framed slabs of 600 costs 500 + 1200 = 1700, so it is cut; two slabs of 800
    // would cost 2100 and leave it whole.
    qint64 cost = qint64{leastSaving} * static_cast<qint64>(slabs.size() - 1);
    for (const QRect& slab : slabs) cost += Area(Framed(picture, slab));
    if (slabs.size() > 1 && cost <= bestCost) {
      bestCost = cost;
      best = std::move(slabs);
    }
  }
  if (best.empty()) {
    parts.push_back(Framed(picture, visible));
    return;
  }
  for (const QRect& slab : best) AddParts(picture, counts, slab, leastSaving, parts);
}

}  // namespace

QPolygonF VisibleOutline(const QImage& picture, const QRect& visible) {
  if (visible.isEmpty()) return {};
  const QRect grown = visible.adjusted(-1, -1, 1, 1) & picture.rect();
  QPolygonF outline{QRectF(grown)};
  outline.removeLast();  // QPolygonF(QRectF) closes itself
  if (!picture.hasAlphaChannel()) return outline;
  // How far each visible pixel, grown by one, reaches along each diagonal.
  int sum = std::numeric_limits<int>::min(), negatedSum = sum, difference = sum, negatedDifference = sum;
  for (int row = visible.top(); row <= visible.bottom(); ++row) {
    const QRgb* line = Row(picture, row);
    for (int column = visible.left(); column <= visible.right(); ++column) {
      if (qAlpha(line[column]) == 0) continue;
      // Pixel (column, row) grown by one covers column - 1 to column + 2 and row - 1 to row + 2.
      // Its largest x + y is thus column + row + 4 and its smallest column + row - 2, negated
      // below because ClippedBy keeps only what is at most its limit. The differences reach 3
      // either way.
      sum = std::max(sum, column + row + 4);
      negatedSum = std::max(negatedSum, 2 - column - row);
      difference = std::max(difference, column - row + 3);
      negatedDifference = std::max(negatedDifference, row - column + 3);
    }
  }
  outline = ClippedBy(outline, 1, 1, sum);
  outline = ClippedBy(outline, -1, -1, negatedSum);
  outline = ClippedBy(outline, 1, -1, difference);
  return ClippedBy(outline, -1, 1, negatedDifference);
}

std::vector<QRect> ResampledParts(const QImage& picture, int leastSaving) {
  if (picture.isNull()) return {};
  if (!picture.hasAlphaChannel()) return {picture.rect()};
  const VisibleCounts counts(picture);
  const QRect visible = counts.visibleWithin(picture.rect());
  if (visible.isEmpty()) return {};
  std::vector<QRect> parts;
  AddParts(picture, counts, visible, leastSaving, parts);
  return parts;
}

QRect VisiblePixels(const QImage& picture) {
  if (!picture.hasAlphaChannel()) return picture.rect();
  // Starting values beyond the opposite edges let the first visible pixel set every side; `right`
  // still at -1 afterwards means there was none.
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
    // Blocks at the right and bottom edges may be cut short, and are judged by the pixels they
    // have.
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
    // Reset for each row of blocks, so that a block at the left edge is not joined to the last one
    // of the row above.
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
  // setRects takes the rectangles unchecked: they must not overlap, and those sharing a top must
  // share a height, which holds as blocks are cut short only along the last row.
  region.setRects(blocks.data(), static_cast<int>(blocks.size()));
  return region;
}

// `bandRows` and `narrowestOpaque` must be at least 1, or the loops would not advance. The last
// band may have fewer rows.
std::vector<std::vector<ColumnSpan>> VisibleSpansByBand(const QImage& picture, int bandRows, int narrowestGap,
                                                        int narrowestOpaque) {
  std::vector<std::vector<ColumnSpan>> bands;
  const bool alpha = picture.hasAlphaChannel();
  const auto width = static_cast<std::size_t>(picture.width());
  std::vector<bool> visible(width);
  std::vector<bool> opaque(width);
  for (int top = 0; top < picture.height(); top += bandRows) {
    std::fill(visible.begin(), visible.end(), !alpha);
    // A column starts as opaque and loses that at its first pixel that is not, while it becomes
    // visible at its first pixel that is not transparent. Without alpha both start true and the
    // scan is skipped.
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
      // A shorter opaque run falls through and is added column by column as ordinary visible
      // columns.
      if (end - column >= static_cast<std::size_t>(narrowestOpaque)) {
        spans.push_back({static_cast<int>(column), static_cast<int>(end), true});
        column = end;
        continue;
      }
      if (visible[column]) {
        const int left = static_cast<int>(column);
        // With a `narrowestGap` of 4 and a span [2, 5), a visible column 8 leaves a gap of 3 and
        // extends it to [2, 9); column 9 would start a new span. Opaque spans are not extended, as
        // that would take in columns that cannot be copied.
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
