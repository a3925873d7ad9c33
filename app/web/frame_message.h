#pragma once
// One message of the browser stream: pixels of the display's picture, its
// fade and whether the page is marked as no longer fed. A message carries
// either the whole picture (the first one a browser gets) or only the parts
// that changed since the one before; the page draws each part where it says
// and needs nothing else.
//
// Layout, all numbers unsigned and little-endian:
//   offset 0  u8   format, 1
//   offset 1  u8   flags: bit 0 set when the stale mark is drawn in the picture
//   offset 2  u8   opacity of the picture, 0 (transparent) to 255 (opaque)
//   offset 3  u8   0
//   offset 4  u16  picture width in pixels
//   offset 6  u16  picture height in pixels
//   offset 8  u16  number of parts that follow (0 when only the fade or the mark changed)
//   then each part:
//            u16  left, u16 top, u16 width, u16 height (pixels of the picture)
//            u32  length of the PNG that follows
//            the part's pixels as a lossless PNG of width x height
// Parts never overlap and lie inside the picture.

#include <QByteArray>
#include <QRegion>

#include <cstdint>
#include <vector>

namespace mfi {

inline constexpr std::uint8_t kFrameMessageFormat = 1;
inline constexpr std::uint8_t kStaleFlag = 1;
inline constexpr int kFrameMessageHeaderBytes = 10;
inline constexpr int kFramePartHeaderBytes = 12;

// The parts `area` is sent in: within each cell of a fixed grid over the
// picture, the smallest rectangle holding the area's pixels there. Fewer,
// larger parts than the area's own rectangles compress better and cost a
// browser fewer decodes.
std::vector<QRect> FrameMessageParts(const QRegion& area, QSize picture);

// A part, placed, with its PNG.
struct EncodedPart {
  QRect rect;
  QByteArray png;
};

// The message of `parts` of a `picture`-sized picture, with its fade and mark.
QByteArray FrameMessage(QSize picture, const std::vector<EncodedPart>& parts, int opacity, bool stale);

}  // namespace mfi
