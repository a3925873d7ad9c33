/*
 * Packs drawing lists into compact byte messages and rebuilds them on the other side. A message
 * starts with a version byte and a kind byte, followed by a whole list, by the changes against the
 * last list, or by nothing when the list is unchanged. Writer and Reader mirror each other field
 * by field, so a change to the order or width of a field in one must be made in the other. The
 * reader treats the bytes as possibly broken: lengths, indices, names and enumerated values are
 * checked before use, and any violation throws DrawListMessageError.
 */
#include "display/draw_list_message.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

namespace mfi {
namespace {

// These values are sent as the second byte of a message, so renumbering them breaks the format.
enum class MessageKind : std::uint8_t { WholeList = 0, Changes = 1, Unchanged = 2 };

// The kind byte of each operation is its index in DrawOp.
template <typename Op, std::size_t index = 0>
constexpr std::uint8_t kindOf() {
  if constexpr (std::is_same_v<std::variant_alternative_t<index, DrawOp>, Op>) {
    return static_cast<std::uint8_t>(index);
  } else {
    return kindOf<Op, index + 1>();
  }
}

// Five groups of seven bits give 35, enough for 32 bits; four would give only 28.
constexpr int kVarintMaxBytes = 5;

class Writer {
 public:
  explicit Writer(DrawListMessage& out) : out_(out) {}

  void byte(std::uint8_t value) { out_.push_back(value); }
  // Sends seven bits at a time, lowest first, with the top bit set while more follow. 300 becomes
  // 0xAC 0x02: its low seven bits 0x2C with the top bit added, then 300 >> 7 = 2. Values below 128
  // take one byte.
  void varint(std::uint32_t value) {
    while (value >= 0x80) {
      out_.push_back(static_cast<std::uint8_t>(value | 0x80));
      value >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(value));
  }
  void svarint(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Interleaves the signs so that small negative numbers stay short: 0, -1, 1, -2 become 0, 1,
    // 2, 3, and -44 becomes 87, a single byte. Shifting the unsigned copy keeps the full range
    // defined, down to -2^31.
    varint((bits << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
  }
  void size(std::size_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max()) throw DrawListMessageError("A list too long to send");
    varint(static_cast<std::uint32_t>(value));
  }
  void colour(Colour value) { fixed(static_cast<std::uint32_t>(value)); }
  void float32(float value) { fixed(std::bit_cast<std::uint32_t>(value)); }
  void float64(double value) { fixed(std::bit_cast<std::uint64_t>(value)); }
  void string(std::string_view text) {
    size(text.size());
    out_.insert(out_.end(), text.begin(), text.end());
  }

  void operator()(const ClearOp& op) { colour(op.colour); }
  void operator()(const BeginOp&) {}
  void operator()(const SmoothingOp& op) { byte(op.on ? 1 : 0); }
  void operator()(const OpacityOp& op) { svarint(op.value); }
  void operator()(const EndOp&) {}
  void operator()(const SpriteOp& op) {
    // The picture travels by name, as a pointer means nothing in another process; Reader::sprite
    // looks the name up again.
    string(op.sprite.Image->name);
    const Sprite& s = op.sprite;
    for (const float field : {s.X, s.Y, s.OffsetY, s.PivotX, s.PivotY, s.ScaleX, s.ScaleY, s.Angle}) float32(field);
  }
  void operator()(const TextOp& op) {
    byte(static_cast<std::uint8_t>(op.renderer));
    svarint(op.x);
    svarint(op.y);
    colour(op.colour);
    string(op.text);
  }
  void operator()(const BoxOp& op) {
    for (const int field : {op.x1, op.y1, op.x2, op.y2, op.filled, op.thickness}) svarint(field);
    byte(op.r);
    byte(op.g);
    byte(op.b);
  }
  void operator()(const RectOp& op) {
    colour(op.colour);
    for (const double field : {op.x, op.y, op.width, op.height}) float64(field);
  }
  void operator()(const SectorOp& op) {
    colour(op.colour);
    for (const double field : {op.centreX, op.centreY, op.radius, op.startAngle, op.endAngle}) float64(field);
  }
  void operator()(const ErrorOp& op) { string(op.message); }

  void operation(const DrawOp& op) {
    // The variant's index is the same number kindOf gives, which is what Reader::operation
    // switches on.
    byte(static_cast<std::uint8_t>(op.index()));
    std::visit(*this, op);
  }

 private:
  template <typename Bits>
  void fixed(Bits bits) {
    // Lowest byte first whatever the machine's own byte order; Reader::fixed puts the bytes
    // together the same way.
    for (std::size_t i = 0; i < sizeof bits; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }

  DrawListMessage& out_;
};

// Walks once through bytes it does not own, which must outlive it. at_ never passes the end,
// because each step forward is preceded by a check of what is left; that keeps the subtraction in
// left() from wrapping.
class Reader {
 public:
  explicit Reader(std::basic_string_view<std::uint8_t> in) : in_(in) {}

  bool atEnd() const { return at_ == in_.size(); }
  std::size_t left() const { return in_.size() - at_; }

  std::uint8_t byte() {
    if (atEnd()) throw DrawListMessageError("A drawing list message cut short");
    return in_[at_++];
  }
  std::uint32_t varint() {
    // Held in 64 bits because five groups can carry 35, so an oversized number is seen and not
    // silently cut. FF FF FF FF 0F gives 2^32 - 1 and is accepted; with 10 as the last byte it
    // exceeds 32 bits and throws, as does a fifth byte that announces a sixth.
    std::uint64_t value = 0;
    for (int shift = 0; shift < 7 * kVarintMaxBytes; shift += 7) {
      const std::uint8_t next = byte();
      value |= std::uint64_t{next & 0x7Fu} << shift;
      if ((next & 0x80) == 0) {
        if (value > std::numeric_limits<std::uint32_t>::max()) break;
        return static_cast<std::uint32_t>(value);
      }
    }
    throw DrawListMessageError("A number too large in a drawing list message");
  }
  std::int32_t svarint() {
    const std::uint32_t bits = varint();
    const std::uint32_t magnitude = bits >> 1;
    // -1 - magnitude for odd values: within 32 bits for every magnitude up to 2^31 - 1.
    return (bits & 1) != 0 ? -static_cast<std::int32_t>(magnitude) - 1 : static_cast<std::int32_t>(magnitude);
  }
  // A count of things each at least one byte long, so never more than remain.
  std::size_t count() {
    const std::uint32_t value = varint();
    if (value > left()) throw DrawListMessageError("A count past the end of a drawing list message");
    return value;
  }
  Colour colour() { return fixed<std::uint32_t>(); }
  float float32() { return std::bit_cast<float>(fixed<std::uint32_t>()); }
  double float64() { return std::bit_cast<double>(fixed<std::uint64_t>()); }
  std::string string() {
    const std::size_t length = count();
    std::string text(reinterpret_cast<const char*>(in_.data() + at_), length);
    at_ += length;
    return text;
  }

  DrawOp operation() {
    switch (byte()) {
      case kindOf<ClearOp>(): return ClearOp{colour()};
      case kindOf<BeginOp>(): return BeginOp{};
      case kindOf<SmoothingOp>(): return SmoothingOp{flag()};
      case kindOf<OpacityOp>(): return OpacityOp{svarint()};
      case kindOf<EndOp>(): return EndOp{};
      case kindOf<SpriteOp>(): return sprite();
      case kindOf<TextOp>(): return text();
      case kindOf<BoxOp>(): return box();
      // The order of the reads is certain only because braces evaluate their elements left to
      // right; a call with parentheses could read the fields in any order.
      case kindOf<RectOp>(): return RectOp{colour(), float64(), float64(), float64(), float64()};
      case kindOf<SectorOp>(): return SectorOp{colour(), float64(), float64(), float64(), float64(), float64()};
      case kindOf<ErrorOp>(): return ErrorOp{string()};
      default: throw DrawListMessageError("An unknown operation in a drawing list message");
    }
  }

 private:
  template <typename Bits>
  Bits fixed() {
    if (left() < sizeof(Bits)) throw DrawListMessageError("A drawing list message cut short");
    Bits bits = 0;
    for (std::size_t i = 0; i < sizeof bits; ++i) bits |= static_cast<Bits>(Bits{in_[at_++]} << (8 * i));
    return bits;
  }
  bool flag() {
    const std::uint8_t value = byte();
    if (value > 1) throw DrawListMessageError("A switch neither on nor off in a drawing list message");
    return value == 1;
  }
  SpriteOp sprite() {
    const std::string name = string();
    SpriteOp op{};
    Sprite& s = op.sprite;
    for (const ArtworkEntry& entry : kArtworkCatalogue) {
      if (entry.name == name) s.Image = &entry;
    }
    // Keeps the rule that a SpriteOp has a picture, on which both writers depend.
    if (s.Image == nullptr) throw DrawListMessageError("A picture not in the artwork catalogue in a drawing list message");
    for (float* field : {&s.X, &s.Y, &s.OffsetY, &s.PivotX, &s.PivotY, &s.ScaleX, &s.ScaleY, &s.Angle}) {
      *field = float32();
    }
    return op;
  }
  TextOp text() {
    const std::uint8_t renderer = byte();
    // Renderer numbers start at 1. The check comes before the cast so that no TextOp carries a
    // renderer outside the tables indexed by it.
    if (renderer < 1 || renderer > kTextRendererCount) {
      throw DrawListMessageError("An unknown text renderer in a drawing list message");
    }
    TextOp op{static_cast<TextRenderer>(renderer), 0, 0, 0, {}};
    op.x = svarint();
    op.y = svarint();
    op.colour = colour();
    op.text = string();
    return op;
  }
  BoxOp box() {
    BoxOp op{};
    for (int* field : {&op.x1, &op.y1, &op.x2, &op.y2, &op.filled, &op.thickness}) *field = svarint();
    op.r = byte();
    op.g = byte();
    op.b = byte();
    return op;
  }

  std::basic_string_view<std::uint8_t> in_;
  std::size_t at_ = 0;
};

DrawListMessage startMessage(MessageKind kind) {
  return DrawListMessage{kDrawListMessageVersion, static_cast<std::uint8_t>(kind)};
}

}  // namespace

DrawListMessage EncodeWholeList(const DrawList& list) {
  DrawListMessage message = startMessage(MessageKind::WholeList);
  Writer writer(message);
  writer.size(list.ops.size());
  for (const DrawOp& op : list.ops) writer.operation(op);
  return message;
}

// Compares the lists position by position; every position past the end of `last` counts as
// changed. With three old operations and five new ones of which number 1 differs, it sends length
// 5 and the changes 1, 3 and 4. A list that only got shorter needs no changes, as the new length
// alone drops the tail.
DrawListMessage EncodeChanges(const DrawList& last, const DrawList& current) {
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < current.ops.size(); ++i) {
    if (i >= last.ops.size() || !(current.ops[i] == last.ops[i])) changed.push_back(i);
  }
  DrawListMessage message = startMessage(MessageKind::Changes);
  Writer writer(message);
  writer.size(current.ops.size());
  writer.size(changed.size());
  for (const std::size_t index : changed) {
    writer.size(index);
    writer.operation(current.ops[index]);
  }
  return message;
}

DrawListMessage EncodeUnchanged() { return startMessage(MessageKind::Unchanged); }

// Encodes both ways and keeps the shorter. On a tie the whole list wins, which the receiver can
// apply without the right last list. It does not choose the unchanged kind, even for equal lists;
// that is left to the caller.
DrawListMessage EncodeNextList(const DrawList& last, const DrawList& current) {
  DrawListMessage changes = EncodeChanges(last, current);
  DrawListMessage whole = EncodeWholeList(current);
  return whole.size() <= changes.size() ? whole : changes;
}

// Builds a new list and leaves `last` untouched, also when it throws. For changes and unchanged
// messages `last` must be the very list the sender compared with; the message carries nothing to
// check that by.
DrawList ApplyDrawListMessage(std::basic_string_view<std::uint8_t> message, const DrawList& last) {
  Reader reader(message);
  if (reader.byte() != kDrawListMessageVersion) throw DrawListMessageError("A drawing list message of another version");
  DrawList list;
  std::vector<DrawOp>& ops = list.ops;
  // Any byte may be cast, since the enum has a fixed underlying type; unknown kinds end up in the
  // default branch.
  switch (static_cast<MessageKind>(reader.byte())) {
    case MessageKind::WholeList: {
      const std::size_t count = reader.count();
      // count() has limited the number to the bytes left, so a false count cannot ask for an
      // enormous reservation.
      ops.reserve(count);
      for (std::size_t i = 0; i < count; ++i) ops.push_back(reader.operation());
      break;
    }
    case MessageKind::Changes: {
      // The new list's operations past the last list's must each come in the
      // message, so its length is bounded by the last list's and the message's.
      const std::vector<DrawOp>& before = last.ops;
      const std::uint32_t length = reader.varint();
      if (length > before.size() + reader.left()) {
        throw DrawListMessageError("A list length past the end of a drawing list message");
      }
      const std::size_t kept = std::min<std::size_t>(length, before.size());
      ops.assign(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(kept));
      // New slots hold default ClearOps as placeholders until a change overwrites them.
      ops.resize(length);
      // `filled` is the length of the front part that holds real operations, and `next` the lowest
      // index still allowed. With three kept of length 5, changes 1, 3, 4 take `filled` from 3 to
      // 3, 4 and 5. Without 3, index 4 lies past `filled` and throws; without 4, the check after
      // the loop throws. So no placeholder is ever returned.
      std::size_t filled = kept;
      std::size_t next = 0;
      for (std::size_t count = reader.count(); count > 0; --count) {
        const std::uint32_t index = reader.varint();
        if (index >= length || index < next) throw DrawListMessageError("A change out of order in a drawing list message");
        if (index > filled) throw DrawListMessageError("A gap in a drawing list message's new operations");
        ops[index] = reader.operation();
        next = index + 1;
        if (index == filled) ++filled;
      }
      if (filled < length) throw DrawListMessageError("A drawing list message without all its new operations");
      break;
    }
    case MessageKind::Unchanged:
      list = last;
      break;
    default:
      throw DrawListMessageError("A drawing list message of an unknown kind");
  }
  if (!reader.atEnd()) throw DrawListMessageError("Bytes past the end of a drawing list message");
  return list;
}

}  // namespace mfi
