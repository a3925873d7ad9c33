#include "web/list_frame.h"

#include <gtest/gtest.h>

#include <string_view>

#include "display/draw_list_message.h"

namespace mfi {
namespace {

DrawList applied(std::string_view message, const DrawList& last) {
  return ApplyDrawListMessage({reinterpret_cast<const std::uint8_t*>(message.data()), message.size()}, last);
}

DrawList listWithText(const char* text) {
  return DrawList{{ClearOp{0xFFFFFFFFu}, BeginOp{}, TextOp{TextRenderer::SmallFigures, 10, 20, 0xFF000000u, text},
                   EndOp{}}};
}

// A browser with nothing gets the whole list; one that has the last frame
// gets what turns it into this one, or nothing when they draw alike; the
// keep-alive leaves its list as it is.
TEST(ListFrame, SendsTheWholeListThenOnlyWhatChanged) {
  const ListFrame first(listWithText("0"));
  const ListFrame same(listWithText("0"));
  const ListFrame next(listWithText("1"));
  EXPECT_EQ(applied(first.wholeMessage(), DrawList{}), first.list());
  EXPECT_FALSE(same.changeMessage(first).has_value());
  const std::optional<std::string> change = next.changeMessage(first);
  ASSERT_TRUE(change.has_value());
  EXPECT_LT(change->size(), next.wholeMessage().size());
  EXPECT_EQ(applied(*change, first.list()), next.list());
  EXPECT_EQ(applied(UnchangedListMessage(), next.list()), next.list());
}

}  // namespace
}  // namespace mfi
