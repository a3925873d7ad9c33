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
  pacing.secondPassed();
  const std::optional<StreamUpdate> alive = pacing.takeUpdate();
  ASSERT_TRUE(alive);
  EXPECT_TRUE(alive->area.isEmpty());
  EXPECT_EQ(alive->opacity, 255);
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

}  // namespace
}  // namespace mfi
