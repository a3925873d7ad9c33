/*
 * Checks which part of a window starts a resize and which frame a drag gives for a pointer
 * position. A drag is built once from its kind, the point pressed and the frame at that moment;
 * each later position is measured against that start, so the answers do not depend on earlier
 * ones.
 */
#include "app/window_drag.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/bezel_layout.h"
#include "display/frame.h"

namespace mfi {
namespace {

// Turns a frame into text such as "100, 100 640 x 400", so tables can hold it and failures can be
// read.
std::string Described(const QRect& r) {
  return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
         std::to_string(r.height());
}

TEST(WindowDrag, OnlyTheBottomRightCornerResizes) {
  const QSize window(800, 500);
  struct Case {
    QPoint at;
    DragKind kind;
  };
  // In this 800 x 500 window the corner is 24 pixels each way, from 776, 476 on. One pixel less in
  // either direction is a move.
  for (const Case& c : {Case{{799, 499}, DragKind::Resize}, Case{{776, 476}, DragKind::Resize},
                        Case{{775, 499}, DragKind::Move}, Case{{799, 475}, DragKind::Move},
                        Case{{0, 0}, DragKind::Move}, Case{{400, 250}, DragKind::Move},
                        Case{{799, 0}, DragKind::Move}, Case{{0, 499}, DragKind::Move}}) {
    EXPECT_EQ(DragKindAt(c.at, window), c.kind) << c.at.x() << ", " << c.at.y();
  }
}

TEST(WindowDrag, AMoveFollowsThePointerWithTheSizeKept) {
  const WindowDrag drag(DragKind::Move, QPoint(300, 200), QRect(100, 100, 640, 400));
  EXPECT_EQ(Described(drag.frameFor(QPoint(300, 200), LockedHeight, 2560)), "100, 100 640 x 400");
  EXPECT_EQ(Described(drag.frameFor(QPoint(500, 300), LockedHeight, 2560)), "300, 200 640 x 400");
  EXPECT_EQ(Described(drag.frameFor(QPoint(0, 0), LockedHeight, 2560)), "-200, -100 640 x 400");
  // However far the pointer is reported, the frame stays in range.
  const QRect far = drag.frameFor(QPoint(INT_MAX, INT_MIN), LockedHeight, 2560);
  // Only signs and size are checked, not the exact limit. Plain int sums would overflow at these
  // positions.
  EXPECT_GT(far.left(), 0);
  EXPECT_LT(far.top(), 0);
  EXPECT_EQ(far.size(), QSize(640, 400));
}

TEST(WindowDrag, AResizeKeepsTheTopLeftAndTheProportions) {
  struct Case {
    QPoint to;
    OuterSize::HeightForWidth heightForWidth;
    const char* frame;
  };
  // Pressed at the corner of a 640 x 400 frame at 100, 100.
  const WindowDrag drag(DragKind::Resize, QPoint(739, 499), QRect(100, 100, 640, 400));
  // Width decides and height follows at 5 to 8. Pulling 160 right gives 640 + 160 = 800; pulling
  // 100 down counts as 100 * 8 / 5 = 160, the same width. At 899, 529 the 30 down are worth only
  // 48, so the 160 win.
  for (const Case& c : {
           Case{{739, 499}, LockedHeight, "100, 100 640 x 400"},
           Case{{899, 499}, LockedHeight, "100, 100 800 x 500"},    // right: wider
           Case{{739, 599}, LockedHeight, "100, 100 800 x 500"},    // down: as much taller
           Case{{899, 529}, LockedHeight, "100, 100 800 x 500"},    // both: the wider way wins
           Case{{779, 599}, LockedHeight, "100, 100 800 x 500"},
           Case{{579, 399}, LockedHeight, "100, 100 480 x 300"},    // up and left: smaller
           Case{{-5000, -5000}, LockedHeight, "100, 100 160 x 100"},  // never narrower than 160
           Case{{9000, 499}, LockedHeight, "100, 100 2560 x 1600"},   // nor wider than allowed
           Case{{INT_MAX, INT_MAX}, LockedHeight, "100, 100 2560 x 1600"},
           Case{{899, 499}, ScreenOnlyHeight, "100, 100 800 x 458"},  // the screen alone
       }) {
    EXPECT_EQ(Described(drag.frameFor(c.to, c.heightForWidth, 2560)), c.frame) << c.to.x() << ", " << c.to.y();
  }
}

}  // namespace
}  // namespace mfi
