#pragma once
// The message that carries a frame's drawing list to a browser, and back
// from it for tests. The browser's page reads the same bytes
// (app/web/page/list_message.js); change one, change both.
//
// Every number is little-endian. "varint" is an unsigned LEB128 number of at
// most 32 bits; "svarint" a signed one, zigzag-coded first (0, -1, 1, -2 ...
// become 0, 1, 2, 3 ...). "string" is a varint byte count, then that many
// bytes of UTF-8. "colour" is a 32-bit 0xAARRGGBB.
//
//   byte     version, kDrawListMessageVersion
//   byte     kind: 0 a whole list, 1 the changes to the last list sent,
//            2 the last list again (what a still picture sends now and then,
//            so that the browser can tell it from a lost connection)
//   whole:   varint count, then `count` operations in draw order
//   changes: varint length of the new list, varint count of the changed
//            operations, then `count` times: varint index, operation.
//            The new list is the last one cut or grown to `length`, with
//            each changed operation put at its index; every index at or
//            past the last list's length must be among them, in order.
//
// An operation is a kind byte and its fields:
//   0 clear      colour
//   1 begin
//   2 smoothing  byte 0 or 1
//   3 opacity    svarint
//   4 end
//   5 sprite     string picture name (as in the artwork catalogue); float32
//                x, y, offsetY, pivotX, pivotY, scaleX, scaleY, angle (the
//                sprite's own fields)
//   6 text       byte renderer 1 to 9; svarint x, y; colour; string text
//   7 box        svarint x1, y1, x2, y2, filled, thickness; byte r, g, b
//   8 rect       colour; float64 x, y, width, height
//   9 sector     colour; float64 centreX, centreY, radius, start, end
//  10 error      string message (the frame broke off there)
//
// A message whose version is not ours, or that is cut short, holds a kind
// or field out of range, a picture not in the catalogue, or bytes past its
// last operation, is refused whole.

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "display/draw_list.h"

namespace mfi {

inline constexpr std::uint8_t kDrawListMessageVersion = 1;

using DrawListMessage = std::vector<std::uint8_t>;

class DrawListMessageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

DrawListMessage EncodeWholeList(const DrawList& list);
// Only the operations of `current` that differ from `last` at the same index.
DrawListMessage EncodeChanges(const DrawList& last, const DrawList& current);
// The last list again: nothing follows the kind.
DrawListMessage EncodeUnchanged();
// What to send a browser that holds `last`: the changes, or the whole list
// where that is no longer (after a list that broke off early, say).
DrawListMessage EncodeNextList(const DrawList& last, const DrawList& current);

// The list a message gives, from the list the messages before it gave (an
// empty list before the first). Throws DrawListMessageError.
DrawList ApplyDrawListMessage(std::basic_string_view<std::uint8_t> message, const DrawList& last);

}  // namespace mfi
