/*
 * Cuts a changed area into rectangles along a fixed grid and, once each has its PNG, writes them
 * behind a header as one binary message. Numbers are masked byte by byte, so a size or position
 * above 65535 would lose its high bits.
 */
#include "app/web/frame_message.h"

#include <algorithm>

namespace mfi {
namespace {

// Wide, flat cells, as the picture changes: a needle or a tape moves within
// a band of rows. At most 8 x 21 parts for the whole picture.
constexpr int kCellWidth = 128;
constexpr int kCellHeight = 32;

void appendU8(QByteArray& out, int value) { out.append(static_cast<char>(value & 0xFF)); }

void appendU16(QByteArray& out, int value) {
  appendU8(out, value);
  appendU8(out, value >> 8);
}

void appendU32(QByteArray& out, qsizetype value) {
  for (int shift = 0; shift < 32; shift += 8) appendU8(out, static_cast<int>((value >> shift) & 0xFF));
}

}  // namespace

std::vector<QRect> FrameMessageParts(const QRegion& area, QSize picture) {
  std::vector<QRect> parts;
  const QRegion inside = area & QRect(QPoint(0, 0), picture);
  if (inside.isEmpty()) return parts;
  const QRect bounds = inside.boundingRect();
  // Integer division rounds down to the cell's edge: an area starting at row 70 and column 300 is
  // walked from row 64 and column 256.
  const int firstRow = bounds.top() / kCellHeight * kCellHeight;
  const int firstColumn = bounds.left() / kCellWidth * kCellWidth;
  for (int top = firstRow; top <= bounds.bottom(); top += kCellHeight) {
    for (int left = firstColumn; left <= bounds.right(); left += kCellWidth) {
      // A change of columns 120 to 135 crosses the cell edge at 128 and becomes two parts, 120 to
      // 127 and 128 to 135.
      const QRegion inCell = inside & QRect(left, top, kCellWidth, kCellHeight);
      if (!inCell.isEmpty()) parts.push_back(inCell.boundingRect());
    }
  }
  return parts;
}

QByteArray FrameMessage(QSize picture, const std::vector<EncodedPart>& parts, int opacity, bool stale) {
  QByteArray message;
  appendU8(message, kFrameMessageFormat);
  appendU8(message, stale ? kStaleFlag : 0);
  // Without the clamp, 256 would be masked to 0 and sent as transparent.
  appendU8(message, std::clamp(opacity, 0, 255));
  appendU8(message, 0);
  appendU16(message, picture.width());
  appendU16(message, picture.height());
  appendU16(message, static_cast<int>(parts.size()));
  for (const EncodedPart& part : parts) {
    appendU16(message, part.rect.left());
    appendU16(message, part.rect.top());
    appendU16(message, part.rect.width());
    appendU16(message, part.rect.height());
    appendU32(message, part.png.size());
    message.append(part.png);
  }
  return message;
}

}  // namespace mfi
