// The attitude, airspeed, Mach and left-hand scale pictures and the bezel, as
// the generator leaves them in assets/: their sizes and transparency, and the
// marks that must stand where the calibration curves move the needles, tapes
// and pointers.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "display/artwork_catalogue.h"
#include "display/calibration.h"
#include "display/conversions.h"
#include "display/display_setup.h"
#include "display/recording_canvas.h"

namespace {

namespace cal = mfi::calibration;

// Measures stored pictures against the catalogue, fixed pixel samples and the calibration curves.
// The tests of marks share one path: work out the row or column where a curve expects the mark,
// floor it, take the weighted middle of a small window of pixels around it, and require the two to
// agree within one pixel. Where the expected place depends on sprite positions, these come from
// starting the flight page on a recording canvas.
QImage loadPicture(std::string_view name) {
  return QImage(QStringLiteral(MFI_SOURCE_ASSETS_DIR "/") + QString::fromUtf8(name.data(), name.size()) +
                QStringLiteral(".png"));
}

// Searches the table in order and returns a reference to the entry itself, not a copy. An unknown
// name throws, which GoogleTest reports as a failure of the calling test.
const mfi::ArtworkEntry& catalogueEntry(std::string_view name) {
  for (const mfi::ArtworkEntry& entry : mfi::kArtworkCatalogue) {
    if (entry.name == name) return entry;
  }
  throw std::invalid_argument("not in the catalogue");
}

// The canvas belongs to the caller, which declares it before the sprites so that it outlives them.
mfi::FlightPageSprites startUpSprites(mfi::RecordingCanvas& canvas) {
  return mfi::StartFlightPage(canvas);
}

// The point must lie inside the image. A picture stored without an alpha channel reads as 255
// everywhere.
int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

// Weighted middle of the pixels along a row or column segment, each weighted by
// `weight` of its colour; nullopt when nothing weighs.
template <typename Weight>
std::optional<double> weightedMiddle(const QImage& image, bool alongColumn, int fixed, int from, int to,
                                     Weight weight) {
  double sum = 0;
  double weighted = 0;
  // Both ends count, so near - 8 to near + 8 reads 17 pixels. Weights of 10 at row 5 and 30 at row
  // 6 give (50 + 180) / 40 = 5.75, which is how a mark is placed more finely than whole pixels.
  for (int i = from; i <= to; ++i) {
    const QRgb pixel = alongColumn ? image.pixel(fixed, i) : image.pixel(i, fixed);
    const double w = weight(pixel);
    sum += w;
    weighted += w * i;
  }
  // Without this a window with no mark in it would divide zero by zero.
  if (sum <= 0) return std::nullopt;
  return weighted / sum;
}

// How white a pixel is: zero for anything with a channel below 225.
double whiteness(QRgb pixel) {
  // The weakest channel decides: pure white weighs 30, (245, 240, 250) weighs 15, and yellow (248,
  // 248, 0) weighs nothing. Alpha is ignored.
  return std::max(0, std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) - 225);
}
// How dark an opaque mark is.
double darkness(QRgb pixel) {
  // The strongest channel decides: opaque black weighs 128, any channel of 128 or more gives 0,
  // and alpha scales the result so that clear pixels weigh nothing.
  return qAlpha(pixel) * std::max(0, 128 - std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)})) / 255.0;
}

constexpr std::string_view kPictures[] = {
    "Plane",   "Main_minus_ADI", "Speed",         "Speed_arrow", "Vertical_speed", "Vertical_speed_arrow",
    "ADI_pitch", "G_meter",      "G_meter_arrow", "AOA",         "AOA_arrow",      "DRP",
    "DRB",     "Mach_meter"};

TEST(FlightPictures, HaveTheirCatalogueSizeAndChannels) {
  for (std::string_view name : kPictures) {
    SCOPED_TRACE(std::string(name));
    const QImage image = loadPicture(name);
    ASSERT_FALSE(image.isNull());
    const mfi::ArtworkEntry& entry = catalogueEntry(name);
    EXPECT_EQ(image.width(), entry.width);
    EXPECT_EQ(image.height(), entry.height);
    EXPECT_EQ(image.hasAlphaChannel(), entry.hasAlpha);
  }
}

// A director bar: a yellow end over its whole thickness, then black with its
// first edge line clear.
void expectDirectorBar(const QImage& bar, bool upright, int yellowEnd) {
  const int length = upright ? bar.height() : bar.width();
  // Swaps the axes for an upright bar, so the loops below serve both bars.
  const auto pixel = [&](int along, int across) {
    return upright ? bar.pixel(across, along) : bar.pixel(along, across);
  };
  for (int along = 0; along < length; ++along) {
    for (int across = 0; across < 3; ++across) {
      QRgb expected = qRgba(248, 248, 0, 255);
      if (along >= yellowEnd) expected = across == 0 ? qRgba(0, 0, 0, 0) : qRgba(0, 0, 0, 255);
      // ASSERT returns only from this helper, so the second bar is still checked when the first
      // one fails.
      ASSERT_EQ(pixel(along, across), expected) << along << ", " << across;
    }
  }
}

TEST(FlightPictures, DirectorBarsArePixelExact) {
  expectDirectorBar(loadPicture("DRP"), false, 60);
  expectDirectorBar(loadPicture("DRB"), true, 59);
}

struct Point { int x, y; };

TEST(FlightPictures, BezelIsClearInsideItsWindowsAndOpaqueElsewhere) {
  const QImage bezel = loadPicture("Main_minus_ADI");
  const std::vector<Point> inside = {
      {401, 226}, {300, 226}, {500, 200}, {401, 110}, {401, 345},  // attitude window
      {180, 400}, {260, 435}, {220, 416},                          // Mach window
      {800, 205}, {788, 292}, {746, 373},                          // left slit
      {857, 204}, {867, 292}, {908, 375},                          // right slit
  };
  for (const Point& p : inside) EXPECT_EQ(alphaAt(bezel, p.x, p.y), 0) << p.x << ", " << p.y;
  const std::vector<Point> outside = {
      {2, 2},     {1021, 662}, {40, 300},  {990, 300}, {512, 20},  {512, 640}, {401, 380},
      {401, 90},  {265, 226},  {540, 226}, {150, 416}, {300, 416}, {770, 290}, {808, 290},
      {848, 292}, {888, 292},  {600, 500}, {100, 100},
  };
  for (const Point& p : outside) EXPECT_EQ(alphaAt(bezel, p.x, p.y), 255) << p.x << ", " << p.y;
  // These points must match in colour as well as alpha, with no tolerance.
  for (const Point& p : std::vector<Point>{{90, 560}, {600, 500}, {940, 150}, {700, 100}}) {
    EXPECT_EQ(bezel.pixel(p.x, p.y), qRgba(233, 233, 243, 255)) << p.x << ", " << p.y;
  }
}

TEST(FlightPictures, PitchTapeHorizonAndBarsStandWhereTheCurveBringsThemToTheReferenceLine) {
  const QImage tape = loadPicture("ADI_pitch");
  const int horizon = static_cast<int>(cal::kPitchTapeHorizonRow);
  for (int column : {3, 60, 200, 252}) {
    for (int row = horizon - 1; row <= horizon + 1; ++row) {
      EXPECT_GT(whiteness(tape.pixel(column, row)), 20) << column << ", " << row;
    }
    // White is required one row either side of the horizon and forbidden three rows away, so the
    // line may be three to five rows thick.
    EXPECT_EQ(whiteness(tape.pixel(column, horizon - 3)), 0);
    EXPECT_EQ(whiteness(tape.pixel(column, horizon + 3)), 0);
  }
  // Only differences from this offset matter for the pitch bars, so a constant added to the whole
  // curve does not move their expected rows.
  const double zero = cal::kPitchTapeOffset(0);
  // Pitch is read against the aircraft symbol: at pitch 0 the horizon's
  // middle row, as the tape is drawn, lies at the symbol's centre.
  mfi::RecordingCanvas canvas;
  const mfi::FlightPageSprites sprites = startUpSprites(canvas);
  const mfi::Sprite& plane = sprites.attitude.Plane;
  // PivotY is a fraction of the image height, so the product is the pivot's distance in pixels
  // below the sprite's top.
  const double symbolCentre = plane.Y + plane.PivotY * plane.Image->Height;
  // The tape's top is rounded to a whole pixel before comparing; the 0.5 added below then takes
  // the horizon row from its upper edge to its middle.
  const double tapeTop = mfi::RoundHalfAway(sprites.attitude.ADI_pitch.Y + zero);
  EXPECT_NEAR(tapeTop + cal::kPitchTapeHorizonRow + 0.5, symbolCentre, 0.5);
  for (double pitch : {10.0, -10.0, 30.0, -30.0}) {
    // The tape moves and the reference line stays, hence the minus: if the offset grows by 40, the
    // row that comes to the line lies 40 rows higher in the picture.
    const double row = cal::kPitchTapeHorizonRow - (cal::kPitchTapeOffset(pitch) - zero);
    const int near = mfi::CheckedInt32(std::floor(row));
    // The window must hold one bar only, since a second white mark within 8 rows would pull the
    // middle towards itself.
    const std::optional<double> bar = weightedMiddle(tape, true, 100, near - 8, near + 8, whiteness);
    ASSERT_TRUE(bar.has_value()) << pitch;
    EXPECT_NEAR(*bar, row, 1.0) << pitch;
  }
}

TEST(FlightPictures, MachTicksStandAtTheTapesOwnRate) {
  const QImage tape = loadPicture("Mach_meter");
  constexpr int kTickRow = 28;
  for (double mach : {0.6, 1.0, 2.0, 2.5}) {
    // At Mach 1 the second term is zero, which tests the anchor column alone; the other values
    // test the rate, with 0.6 lying 0.4 of a Mach to the left.
    const double column = cal::kMachTapeMach1Column + cal::kMachTapePixelsPerMach * (mach - 1);
    const int near = mfi::CheckedInt32(std::floor(column));
    const std::optional<double> tick = weightedMiddle(tape, false, kTickRow, near - 5, near + 5, whiteness);
    ASSERT_TRUE(tick.has_value()) << mach;
    EXPECT_NEAR(*tick, column, 1.0) << mach;
  }
}

TEST(FlightPictures, LoadFactorMarksStandWhereThePointersMiddleComes) {
  mfi::RecordingCanvas canvas;
  const mfi::FlightPageSprites sprites = startUpSprites(canvas);
  const QImage scale = loadPicture("G_meter");
  constexpr int kLongTickColumn = 47;
  for (double n : {0.0, 1.0, 9.0}) {
    // Adds up to the screen row of the pointer's middle, then subtracts the scale's top to get a
    // row in its picture. A pointer at 100 with offset 20 and middle row 5, over a scale at 90,
    // would give row 35.
    const double row = sprites.loadFactor.G_meter_arrow.Y + cal::kLoadFactorPointerOffset(n) +
                       cal::kLoadFactorPointerMiddleRow - sprites.loadFactor.G_meter.Y;
    const int near = mfi::CheckedInt32(std::floor(row));
    const std::optional<double> mark = weightedMiddle(scale, true, kLongTickColumn, near - 4, near + 4, darkness);
    // Must come before the dereference below, as an empty optional has no value to read.
    ASSERT_TRUE(mark.has_value()) << n;
    EXPECT_NEAR(*mark, row, 1.0) << n;
  }
}

TEST(FlightPictures, NeedlesAndPointersAreClearAwayFromTheirShapes) {
  struct Clear { std::string_view picture; std::vector<Point> points; };
  const std::vector<Clear> cases = {
      {"Speed_arrow", {{82, 0}, {0, 43}, {40, 5}, {10, 30}, {78, 20}}},
      {"Vertical_speed_arrow", {{20, 0}, {20, 79}, {15, 40}, {0, 40}, {0, 79}}},
      {"G_meter_arrow", {{0, 0}, {0, 9}, {10, 1}, {10, 8}}},
      {"AOA_arrow", {{100, 30}, {170, 40}, {5, 40}, {60, 5}, {175, 0}}},
      {"Plane", {{0, 0}, {891, 0}, {200, 100}, {446, 180}, {0, 279}, {891, 279}}},
  };
  for (const Clear& c : cases) {
    const QImage image = loadPicture(c.picture);
    for (const Point& p : c.points) EXPECT_EQ(alphaAt(image, p.x, p.y), 0) << c.picture << " " << p.x << ", " << p.y;
  }
}

}  // namespace
