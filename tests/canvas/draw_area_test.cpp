/*
 * Checks that the areas computed for drawing operations really bound the pixels those operations
 * change. The first test computes each area with the geometry helpers, draws the same operation
 * through a canvas and compares the surface before and after. The second works on the painter
 * directly and sets a draw area, to see what is cut off at its edge and what is not.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "canvas_fixture.h"
#include "display/display_setup.h"
#include "display/qt/sector_geometry.h"
#include "display/qt/sprite_geometry.h"
#include "display/qt/surface_pixels.h"
#include "display/qt/text_styles.h"

namespace mfi::test {
namespace {

// The pixels of `after` that differ from `before`, all inside `area`.
::testing::AssertionResult changedOnlyWithin(const QImage& before, const QImage& after, const QRect& area) {
  // Both images must have the same size and a 32-bit format, because the rows are read as QRgb and
  // compared byte for byte. Equal rows are skipped whole, so only changed rows are searched pixel
  // by pixel. An image with no change at all passes, whatever the area.
  for (int row = 0; row < after.height(); ++row) {
    const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(row));
    const auto* now = reinterpret_cast<const QRgb*>(after.constScanLine(row));
    if (std::memcmp(was, now, static_cast<std::size_t>(after.bytesPerLine())) == 0) continue;
    for (int column = 0; column < after.width(); ++column) {
      if (was[column] != now[column] && !area.contains(column, row)) {
        return ::testing::AssertionFailure() << "pixel (" << column << ", " << row << ") changed outside " << area.x()
                                             << "," << area.y() << " " << area.width() << "x" << area.height();
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Each name must be one FindImage knows, since the sprite case reads the name back through the
// pointer it returns.
constexpr const char* kPictures[] = {"Speed_arrow", "AOA_arrow", "Ball", "Plane", "HSI_compass", "PPI", "G_meter_arrow",
                                     "Alt_M"};
constexpr const char* kTexts[] = {"0", "-12.5", "Д 12.0 км", "WWWW", "gjpqy", "Ф", "1.2346E5", "340р"};

// Where each operation lands, as the renderer places it.
struct Placing {
  // Members are built in declaration order, so pictures must stay ahead of sprites, which is
  // constructed from it. The artwork itself is loaded only afterwards, in this body.
  Placing() {
    ensureQtApplication();
    pictures.load({MFI_SOURCE_ASSETS_DIR}, true);
  }
  ArtworkPictures pictures;
  SpriteGeometry sprites{pictures};
  TextStyles texts;
};

// Random operations of every kind on the real artwork, over a surface that
// keeps what the earlier ones drew: none changes a pixel outside its area.
TEST(DrawArea, EveryOperationChangesOnlyItsArea) {
  auto canvas = openCanvas({MFI_SOURCE_ASSETS_DIR});
  StartFlightPage(*canvas);  // for its text renderers
  Placing placing;
  // Text is measured here with the same fonts that surface() hands to the renderer; with others
  // the predicted areas would not match what is drawn.
  placing.texts.setFonts(canvas->Fonts());
  // The fixed seed repeats the same sequence on each run, so the trial number in a failure message
  // can be reproduced.
  std::mt19937 random(7);
  const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  const auto whole = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int trial = 0; trial < 240; ++trial) {
    // surface() returns a reference to the renderer's own image, which the next call draws into
    // again, so the earlier state needs a deep copy.
    const QImage before = canvas->surface().copy();
    QRect area;
    std::string what;
    switch (trial % 5) {
      case 0: {
        Sprite sprite;
        sprite.Image = canvas->FindImage(kPictures[whole(0, static_cast<int>(std::size(kPictures)) - 1)]);
        sprite.X = static_cast<float>(uniform(-200, 1100));
        sprite.Y = static_cast<float>(uniform(-200, 700));
        sprite.PivotX = static_cast<float>(uniform(0, 1));
        sprite.PivotY = static_cast<float>(uniform(0, 1));
        // Sprites come at trials 0, 5, 10 and so on. Of these, 0, 15, 30... are unrotated and 0,
        // 20, 40... unscaled, so trials 0, 60, 120 and 180 draw a picture with neither, and the
        // others cover each mix of the two.
        sprite.Angle = trial % 3 == 0 ? 0 : static_cast<float>(uniform(-400, 400));
        sprite.ScaleX = sprite.ScaleY = trial % 4 == 0 ? 1 : static_cast<float>(uniform(0.2, 2));
        area = placing.sprites.place(sprite).area;
        canvas->DrawSprite(sprite);
        what = sprite.Image->name;
        break;
      }
      case 1: {
        // Text renderers are numbered from 1, so 0 is left out of the range.
        const auto renderer = static_cast<TextRenderer>(whole(1, kTextRendererCount));
        const std::string text = kTexts[whole(0, static_cast<int>(std::size(kTexts)) - 1)];
        const int x = whole(-60, 1030);
        const int y = whole(-30, 660);
        canvas->SetTextColour(renderer, ColourFromRgba(200, 30, 30, 255));
        area = placing.texts.textArea(renderer, x, y, text);
        canvas->DrawText(renderer, x, y, text);
        what = "text " + text;
        break;
      }
      case 2: {
        const int x1 = whole(-20, 1030), y1 = whole(-20, 660), thickness = whole(-4, 4), filled = whole(0, 1);
        // The second corner may fall up to 5 pixels before the first, which brings in reversed
        // boxes as well as zero and negative thicknesses.
        const int x2 = x1 + whole(-5, 80), y2 = y1 + whole(-5, 60);
        area = BoxArea(x1, y1, x2, y2, filled, thickness);
        canvas->DrawBox(x1, y1, x2, y2, filled, thickness, 0, 120, 0);
        what = "box";
        break;
      }
      case 3: {
        // Negative widths and heights are drawn too, so RectArea has to agree with FillRect on
        // them.
        const double x = uniform(-20, 1030), y = uniform(-20, 660), width = uniform(-50, 50), height = uniform(-80, 80);
        area = RectArea(x, y, width, height);
        canvas->FillRect(ColourFromRgba(0, 0, 0, 160), x, y, width, height);
        what = "rect";
        break;
      }
      default: {
        const double x = uniform(0, 1024), y = uniform(0, 650), radius = uniform(0, 400);
        // The end may lie up to 90 degrees to either side of the start, and both may lie beyond a
        // full turn.
        const double start = uniform(-400, 400), end = start + uniform(-90, 90);
        area = SectorArea(SectorOutline({ColourFromRgba(255, 0, 0, 255), x, y, radius, start, end}));
        canvas->FillSector(ColourFromRgba(255, 0, 0, 255), 1, x, y, radius, start, end);
        what = "sector";
        break;
      }
    }
    // Calling surface() here redraws the whole list with the new operation at its end. The
    // assertion stops at the first failure, as each later trial builds on this surface.
    ASSERT_TRUE(changedOnlyWithin(before, canvas->surface(), area)) << "trial " << trial << ": " << what;
  }
}

// A draw area keeps what follows inside it, except a rotated or scaled
// picture that meets it, which is drawn whole, as without an area.
TEST(DrawArea, LimitsTheOperationsAfterItButNotAPictureDrawnWhole) {
  Placing placing;
  Sprite needle;
  needle.Image = &CatalogueEntry("AOA_arrow");
  needle.X = 300;
  needle.Y = 200;
  needle.PivotX = 1;
  needle.PivotY = 1;
  needle.Angle = 33;
  const SpritePlacement placed = placing.sprites.place(needle);
  const QRect needleArea = placed.area;
  ASSERT_FALSE(needleArea.isEmpty());
  const auto painterOnBackground = [] {
    auto painter = std::make_unique<SurfacePainter>();
    painter->openSurface();
    painter->fillSurface(0xFF000000u | kBackground);
    painter->begin(true);
    return painter;
  };
  auto alone = painterOnBackground();
  alone->drawSprite(placed);
  alone->end();
  const QImage needleAlone = alone->surface().copy();

  auto limited = painterOnBackground();
  // The area starts at the centre of the needle's bounds, so the needle meets it but also reaches
  // outside it, above and to the left.
  const QRect area(needleArea.center(), QSize(200, 200));
  limited->setDrawArea(area);
  // The box runs from (0, 0) to (1023, 649), far past the area, so only the draw area can hold it
  // back.
  limited->drawBox(0, 0, 1023, 649, 1, 0, 0, 0, 255);
  const QImage boxed = limited->surface().copy();
  // The background takes the surface's format first, because the helper compares raw bytes.
  EXPECT_TRUE(changedOnlyWithin(backgroundImage().convertToFormat(boxed.format()), boxed, area));
  limited->drawSprite(placed);
  limited->end();
  // Over the box inside the area, over the background outside it.
  for (int row = 0; row < kSurfaceHeight; ++row) {
    for (int column = 0; column < kSurfaceWidth; ++column) {
      // Inside the area the needle lies over the box, so it cannot match the needle drawn alone;
      // outside the needle's bounds there is nothing to compare. What is left must equal the
      // unlimited drawing.
      if (area.contains(column, row) || !needleArea.contains(column, row)) continue;
      ASSERT_EQ(limited->surface().pixel(column, row), needleAlone.pixel(column, row)) << column << "," << row;
    }
  }
}

}  // namespace
}  // namespace mfi::test
