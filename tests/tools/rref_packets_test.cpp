/*
 * Pins the RREF packet layout in both directions: the request that rrefRequest builds and the
 * reply that parseRrefReply decodes. The expected bytes come from littleEndian and pair, which
 * shift values apart, so the byte order of the machine plays no part. Replies are built from the
 * same pieces, with the tag, a fifth byte and stray bytes varied around the pairs.
 */
#include "tools/send/rref_packets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace mfi::send {
namespace {

std::string littleEndian(std::uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
          static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
}

std::string pair(std::int32_t index, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return littleEndian(static_cast<std::uint32_t>(index)) + littleEndian(bits);
}

TEST(RrefPackets, RequestIsTagFrequencyIndexAndZeroPaddedPath) {
  const std::string request = rrefRequest(30, 258, "sim/flightmodel/forces/g_nrml");
  // The size is fixed: 5 bytes of tag, 4 of frequency, 4 of index and 400 of path make 413.
  ASSERT_EQ(request.size(), 413u);
  EXPECT_EQ(request.substr(0, 5), std::string("RREF\0", 5));
  EXPECT_EQ(request.substr(5, 4), littleEndian(30));
  EXPECT_EQ(request.substr(9, 4), littleEndian(258));
  EXPECT_EQ(request.substr(13, 29), "sim/flightmodel/forces/g_nrml");
  EXPECT_EQ(request.find_first_not_of('\0', 13 + 29), std::string::npos);

  EXPECT_EQ(rrefRequest(0, 7, "a[3]").substr(5, 8), littleEndian(0) + littleEndian(7));
  // A path of 399 characters still leaves one zero byte in the 400-byte field; one of 400 would
  // have no terminator and is refused.
  EXPECT_EQ(rrefRequest(1, 0, std::string(399, 'x')).size(), 413u);
  EXPECT_THROW(rrefRequest(1, 0, std::string(400, 'x')), std::invalid_argument);
}

TEST(RrefPackets, ReplyGivesEveryWholePairWhateverItsFifthByte) {
  for (const char fifth : {'\0', ','}) {
    // Three whole pairs of 8 bytes, then three bytes that are too few for a fourth and must be
    // ignored.
    const std::string datagram = std::string("RREF") + fifth + pair(0, 1.5f) + pair(12, -250.25f) + pair(-1, 3e9f) + "xyz";
    const std::optional<std::vector<RrefValue>> values = parseRrefReply(datagram);
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 3u);
    EXPECT_EQ((*values)[0].index, 0);
    EXPECT_EQ((*values)[0].value, 1.5f);
    EXPECT_EQ((*values)[1].index, 12);
    EXPECT_EQ((*values)[1].value, -250.25f);
    EXPECT_EQ((*values)[2].index, -1);
    EXPECT_EQ((*values)[2].value, 3e9f);
  }
  EXPECT_EQ(parseRrefReply("RREF,")->size(), 0u);
}

TEST(RrefPackets, OtherDatagramsAreNoReply) {
  // A bare "RREF" lacks the fifth byte, and the tag is case-sensitive.
  for (const std::string& datagram : {std::string(), std::string("RREF"), std::string("RREX,") + pair(0, 1),
                                     std::string("BECN\0", 5) + pair(0, 1), std::string("rref,") + pair(0, 1)}) {
    EXPECT_FALSE(parseRrefReply(datagram)) << datagram;
  }
}

}  // namespace
}  // namespace mfi::send
