// The pitch tape and the director bars.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <optional>

#include "display/calibration.h"
#include "display/conversions.h"
#include "display/display_setup.h"
#include "display/canvas.h"

#include "tests/artwork/picture_reading.h"

namespace mfi::test {
namespace {

namespace cal = mfi::calibration;

// A director bar: a yellow end over its whole thickness, then black with its
// first edge line clear.
void expectDirectorBar(const QImage& bar, bool upright, int yellowEnd) {
  const int length = upright ? bar.height() : bar.width();
  const auto pixel = [&](int along, int across) {
    return upright ? bar.pixel(across, along) : bar.pixel(along, across);
  };
  for (int along = 0; along < length; ++along) {
    for (int across = 0; across < 3; ++across) {
      QRgb expected = qRgba(248, 248, 0, 255);
      if (along >= yellowEnd) expected = across == 0 ? qRgba(0, 0, 0, 0) : qRgba(0, 0, 0, 255);
      ASSERT_EQ(pixel(along, across), expected) << along << ", " << across;
    }
  }
}

TEST(AttitudeArt, DirectorBarsArePixelExact) {
  expectDirectorBar(loadPicture("DRP"), false, 60);
  expectDirectorBar(loadPicture("DRB"), true, 59);
}

TEST(AttitudeArt, PitchTapeHorizonAndBarsStandWhereTheCurveBringsThemToTheReferenceLine) {
  const QImage tape = loadPicture("ADI_pitch");
  const int horizon = static_cast<int>(cal::kPitchTapeHorizonRow);
  for (int column : {3, 60, 200, 252}) {
    for (int row = horizon - 1; row <= horizon + 1; ++row) {
      EXPECT_GT(whiteness(tape.pixel(column, row)), 20) << column << ", " << row;
    }
    EXPECT_EQ(whiteness(tape.pixel(column, horizon - 3)), 0);
    EXPECT_EQ(whiteness(tape.pixel(column, horizon + 3)), 0);
  }
  const double zero = cal::kPitchTapeOffset(0);
  // Pitch is read against the aircraft symbol: at pitch 0 the horizon's
  // middle row, as the tape is drawn, lies at the symbol's centre.
  mfi::Canvas canvas;
  const mfi::FlightPageSprites sprites = mfi::StartFlightPage(canvas);
  const mfi::Sprite& plane = sprites.attitude.Plane;
  const double symbolCentre = plane.Y + plane.PivotY * plane.Image->height;
  const double tapeTop = mfi::RoundHalfAway(sprites.attitude.ADI_pitch.Y + zero);
  EXPECT_NEAR(tapeTop + cal::kPitchTapeHorizonRow + 0.5, symbolCentre, 0.5);
  for (double pitch : {10.0, -10.0, 30.0, -30.0}) {
    const double row = cal::kPitchTapeHorizonRow - (cal::kPitchTapeOffset(pitch) - zero);
    const int near = mfi::CheckedInt32(std::floor(row));
    const std::optional<double> bar = weightedMiddle(tape, true, 100, near - 8, near + 8, whiteness);
    ASSERT_TRUE(bar.has_value()) << pitch;
    EXPECT_NEAR(*bar, row, 1.0) << pitch;
  }
}

}  // namespace
}  // namespace mfi::test
