/*
 * Encodes pictures into frame messages and reads them back with the C++ reader, checking that
 * pixels, opacity and the stale mark survive exactly. It also checks how a changed region is split
 * into parts: along a fixed grid, one bounding rectangle per touched cell, clipped to the picture.
 */
#include "app/web/frame_message.h"

#include <gtest/gtest.h>

#include "tests/web/web_test_support.h"

namespace mfi::test {
namespace {

// WebTest supplies the QGuiApplication that Qt needs for the text MovingPicture draws.
class FrameMessage : public WebTest {};

TEST_F(FrameMessage, CarriesTheChangedPixelsExactlyWithTheFadeAndTheMark) {
  const QImage before = MovingPicture(1);
  const QImage after = MovingPicture(2);
  QRegion changed;
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x) {
      if (before.pixel(x, y) != after.pixel(x, y)) changed += QRect(x, y, 1, 1);
    }
  }
  ASSERT_FALSE(changed.isEmpty());
  const std::optional<ReadMessage> message = ReadFrameMessage(EncodeFrameMessage(after, changed, 220, true));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->format, kFrameMessageFormat);
  EXPECT_TRUE(message->stale);
  EXPECT_EQ(message->opacity, 220);
  EXPECT_EQ(message->picture, after.size());
  QRegion covered;
  for (const ReadPart& part : message->parts) {
    EXPECT_TRUE(after.rect().contains(part.rect));
    EXPECT_EQ(part.pixels.size(), part.rect.size());
    // `covered` holds the parts before this one, so each pair is compared once.
    EXPECT_FALSE(covered.intersects(part.rect)) << "parts overlap";
    covered += part.rect;
  }
  // Parts may cover unchanged pixels, but no changed pixel may be left out.
  EXPECT_TRUE((changed - covered).isEmpty());
  QImage shown = InRgb(before);
  Apply(*message, shown);
  EXPECT_EQ(shown, InRgb(after));
}

TEST_F(FrameMessage, TheWholePictureInPartsAndAFadeAlone) {
  const QImage picture = MovingPicture(7);
  const std::optional<ReadMessage> whole = ReadFrameMessage(EncodeFrameMessage(picture, picture.rect(), 255, false));
  ASSERT_TRUE(whole);
  EXPECT_FALSE(whole->stale);
  // A null image differs in size from the message's picture, so Apply starts from a black one and
  // any gap between parts would show.
  QImage shown;
  Apply(*whole, shown);
  EXPECT_EQ(shown, InRgb(picture));

  const QByteArray fadeOnly = EncodeFrameMessage(picture, QRegion(), 10, false);
  EXPECT_EQ(fadeOnly.size(), kFrameMessageHeaderBytes);
  const std::optional<ReadMessage> fade = ReadFrameMessage(fadeOnly);
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->opacity, 10);
  EXPECT_TRUE(fade->parts.empty());
}

TEST_F(FrameMessage, PartsFollowTheGridAndStayInsideThePicture) {
  const QSize size(1024, 650);
  const struct {
    QRegion area;
    std::size_t parts;
  } cases[] = {
      {QRegion(), 0},
      {QRect(0, 0, 1, 1), 1},
      {QRect(250, 60, 10, 10), 4},                    // across a corner of four cells
      {QRegion(QRect(0, 0, 8, 8)) + QRect(100, 20, 8, 8), 1},  // one cell, its bounding rectangle
      {QRect(1000, 610, 500, 20), 1},                 // clipped to the picture
      {QRect(-50, -50, 10, 10), 0},
      {QRect(QPoint(0, 0), size), 8 * 21},
  };
  // Cells of 128 x 32 give these counts: 1024 / 128 = 8 columns, and 650 / 32 rounds up to 21
  // rows, the last 10 pixels high. The rectangle at (250, 60) crosses x = 256 and y = 64, so it
  // touches four cells.
  for (const auto& each : cases) {
    const std::vector<QRect> parts = FrameMessageParts(each.area, size);
    EXPECT_EQ(parts.size(), each.parts) << each.area.boundingRect().x();
    for (const QRect& part : parts) EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(part));
  }
  // The second square ends at 100 + 8 = 108 across and 20 + 8 = 28 down, which sets the size of
  // the joint rectangle.
  EXPECT_EQ(FrameMessageParts(QRegion(QRect(0, 0, 8, 8)) + QRect(100, 20, 8, 8), size).front(), QRect(0, 0, 108, 28));
}

}  // namespace
}  // namespace mfi::test
