/*
 * Checks when a browser may be sent a message and what goes into it. Changes gather through
 * frameFinished, takeUpdate hands them out as one update if no message is in flight, and
 * acknowledge clears the way for the next. Time comes in from the caller, through secondPassed and
 * the argument of takeUpdate, so the tests need no real waiting.
 */
#include "app/web/client_pacing.h"

#include <gtest/gtest.h>

namespace mfi {
namespace {

TEST(ClientPacing, OneMessageInFlightAndChangesMergedMeanwhile) {
  ClientPacing pacing;
  EXPECT_FALSE(pacing.takeUpdate()) << "nothing to send yet";
  pacing.frameFinished(QRect(0, 0, 1024, 650), 255, false);
  const std::optional<StreamUpdate> first = pacing.takeUpdate();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->area, QRegion(0, 0, 1024, 650));
  pacing.frameFinished(QRect(10, 10, 5, 5), 255, false);
  pacing.frameFinished(QRect(100, 10, 5, 5), 240, false);
  pacing.frameFinished(QRect(10, 10, 5, 5), 230, true);
  EXPECT_FALSE(pacing.takeUpdate()) << "the first is still in flight";
  EXPECT_TRUE(pacing.acknowledge());
  const std::optional<StreamUpdate> catchUp = pacing.takeUpdate();
  ASSERT_TRUE(catchUp);
  // Areas are united, so the rectangle reported twice counts once, while opacity and staleness are
  // those of the latest frame.
  EXPECT_EQ(catchUp->area, QRegion(QRect(10, 10, 5, 5)) + QRect(100, 10, 5, 5));
  EXPECT_EQ(catchUp->opacity, 230);
  EXPECT_TRUE(catchUp->stale);
  EXPECT_TRUE(pacing.acknowledge());
  EXPECT_FALSE(pacing.takeUpdate()) << "nothing changed since";
  EXPECT_FALSE(pacing.acknowledge()) << "nothing was in flight";
}

TEST(ClientPacing, AFadeAloneIsSentWithoutPixels) {
  ClientPacing pacing;
  pacing.frameFinished(QRect(0, 0, 4, 4), 255, false);
  ASSERT_TRUE(pacing.takeUpdate());
  ASSERT_TRUE(pacing.acknowledge());
  // Neither pixels nor opacity changed, so there is nothing to tell.
  pacing.frameFinished(QRegion(), 255, false);
  EXPECT_FALSE(pacing.takeUpdate());
  pacing.frameFinished(QRegion(), 100, false);
  const std::optional<StreamUpdate> fade = pacing.takeUpdate();
  ASSERT_TRUE(fade);
  EXPECT_TRUE(fade->area.isEmpty());
  EXPECT_EQ(fade->opacity, 100);
}

TEST(ClientPacing, AStillPictureIsToldOnceASecondAndASilentBrowserIsGivenUp) {
  ClientPacing pacing;
  pacing.frameFinished(QRect(0, 0, 4, 4), 255, false);
  ASSERT_TRUE(pacing.takeUpdate());
  ASSERT_TRUE(pacing.acknowledge());
  // A second without changes still makes an update due, with an empty area and the current
  // opacity.
  pacing.secondPassed();
  const std::optional<StreamUpdate> alive = pacing.takeUpdate();
  ASSERT_TRUE(alive);
  EXPECT_TRUE(alive->area.isEmpty());
  EXPECT_EQ(alive->opacity, 255);
  // The limit itself is still allowed: the browser counts as gone one second after
  // kSecondsToGiveUp have passed without an acknowledgement.
  for (int second = 0; second < ClientPacing::kSecondsToGiveUp; ++second) {
    EXPECT_FALSE(pacing.gone());
    pacing.secondPassed();
  }
  EXPECT_FALSE(pacing.gone());
  pacing.secondPassed();
  EXPECT_TRUE(pacing.gone());
  EXPECT_TRUE(pacing.acknowledge());
  EXPECT_FALSE(pacing.gone());
}

TEST(ClientPacing, ABudgetMergesChangesIntoFewerMessagesAndKeepsToItsBytes) {
  using namespace std::chrono_literals;
  constexpr std::int64_t kBudget = 300'000;
  constexpr std::int64_t kMessage = 20'000;  // as a message of a busy flight
  // 300 frames, 10 s at 30 a second, each message acknowledged at once.
  for (const std::int64_t budget : {std::int64_t{0}, kBudget}) {
    ClientPacing pacing(budget);
    const ClientPacing::Clock::time_point start{};
    std::int64_t bytes = 0;
    int messages = 0;
    QRegion shown;
    for (int frame = 0; frame < 300; ++frame) {
      // Columns 0 to 99 change three times over. A change still waiting when the loop ends was
      // thus sent in an earlier pass, and `shown` can reach its full width.
      const QRect changed(frame % 100, 0, 1, 1);
      pacing.frameFinished(changed, 255, false);
      if (const std::optional<StreamUpdate> update = pacing.takeUpdate(start + frame * 33ms)) {
        ++messages;
        shown += update->area;
        // The budget is charged here with the message's real size, which takeUpdate cannot know.
        pacing.sent(kMessage);
        bytes += kMessage;
        pacing.acknowledge();
      }
    }
    if (budget == 0) {
      EXPECT_EQ(messages, 300) << "no budget: every frame";
      continue;
    }
    // 10 s at 300 kB/s, and the quarter second's worth allowed at once.
    EXPECT_LE(bytes, kBudget * 10 + kBudget / 4 + kMessage);
    // At 20,000 bytes a message, the two bounds admit 149 to 154 messages, about half of the 300
    // frames.
    EXPECT_GE(bytes, kBudget * 10 - kMessage);
    EXPECT_LT(messages, 300);
    // Nothing is lost by the merging: every change was sent in some message.
    EXPECT_EQ(shown, QRegion(0, 0, 100, 1));
  }
}

}  // namespace
}  // namespace mfi
