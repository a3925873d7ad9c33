/*
 * Builds and reads RREF datagrams byte by byte with shifts, so the result does not depend on the
 * computer's own byte order.
 */
#include "tools/send/rref_packets.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace mfi::send {
namespace {

constexpr std::string_view kTag = "RREF";
constexpr std::size_t kReplyHeaderBytes = 5;  // the tag and one byte whose value varies
constexpr std::size_t kPairBytes = 8;

void appendLittleEndian(std::string& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

// The bytes 2C 01 00 00 give 0x12C, which is 300. Without the unsigned cast, a byte of 0x80 or
// more could be sign-extended and set all the higher bits.
std::uint32_t readLittleEndian(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

std::string rrefRequest(std::int32_t timesPerSecond, std::int32_t index, std::string_view dataref) {
  if (dataref.size() >= kRrefPathBytes) throw std::invalid_argument("dataref path too long");
  std::string bytes(kTag);
  bytes += '\0';
  appendLittleEndian(bytes, static_cast<std::uint32_t>(timesPerSecond));
  appendLittleEndian(bytes, static_cast<std::uint32_t>(index));
  bytes += dataref;
  // Pads with zeros to 413 bytes, which also terminates the path, as the check above leaves at
  // least one byte free.
  bytes.resize(kRrefRequestBytes, '\0');
  return bytes;
}

std::optional<std::vector<RrefValue>> parseRrefReply(std::string_view datagram) {
  if (datagram.size() < kReplyHeaderBytes || datagram.substr(0, kTag.size()) != kTag) return std::nullopt;
  std::vector<RrefValue> values;
  // A datagram of 21 bytes holds two pairs (5 + 2 * 8); one of 5 bytes gives an empty vector, not
  // nullopt.
  for (std::size_t at = kReplyHeaderBytes; at + kPairBytes <= datagram.size(); at += kPairBytes) {
    const auto index = static_cast<std::int32_t>(readLittleEndian(datagram.substr(at, 4)));
    const float value = std::bit_cast<float>(readLittleEndian(datagram.substr(at + 4, 4)));
    values.push_back({index, value});
  }
  return values;
}

}  // namespace mfi::send
