/*
 * Draws text on a canvas and examines the pixels that differ from the background. Exact glyph
 * shapes depend on the font, so the tests check bounds and colour limits in place of whole
 * pictures. Font and colour belong to a renderer, and the order of SetFont and SetTextColour
 * matters because SetFont resets the colour.
 */
#include <gtest/gtest.h>

#include <climits>

#include "canvas_fixture.h"

namespace mfi::test {
namespace {

// The pixels that differ from the background, within `area`.
QRect inkBounds(const QImage& surface, const QRect& area) {
  // Stays null when nothing differs, which callers test with isEmpty. The area must lie on the
  // surface, since its pixels are read without a check.
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (surface.pixel(x, y) != kBackground) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

TEST(DrawText, CyrillicTextIsDrawnWithTheCellTopLeftAtThePosition) {
  auto canvas = openCanvas({});
  canvas->SetFont(TextRenderer::SpeedsAndDistance, "Arial", 16, FontStyle::Bold);  // 21 pixels
  canvas->DrawText(TextRenderer::SpeedsAndDistance, 100, 200, "ПИЛ");
  // The whole surface is searched, so a stray mark far from the text would also break the bounds.
  const QRect ink = inkBounds(finishedSurface(*canvas), QRect(0, 0, kSurfaceWidth, kSurfaceHeight));
  ASSERT_FALSE(ink.isEmpty());
  // Capitals stand on the baseline, about 19 pixels below the cell top, and
  // are about 15 pixels tall; the first letter starts near the cell's left edge.
  EXPECT_GE(ink.left(), 100);
  EXPECT_LE(ink.left(), 103);
  EXPECT_GE(ink.top(), 202);
  EXPECT_LE(ink.top(), 206);
  EXPECT_GE(ink.bottom(), 216);
  EXPECT_LE(ink.bottom(), 219);
  EXPECT_GT(ink.width(), 30);
}

TEST(DrawText, SetFontResetsTheColourToOpaqueWhite) {
  auto canvas = openCanvas({});
  // This red has to be gone after SetFont. The later calls set red again and then alpha 0, with
  // the letters 200 pixels apart so that each can be examined alone.
  canvas->SetTextColour(TextRenderer::BoxedReadouts, ColourFromRgba(255, 0, 0, 255));
  canvas->SetFont(TextRenderer::BoxedReadouts, "Arial", 16, FontStyle::Underline);
  canvas->DrawText(TextRenderer::BoxedReadouts, 100, 100, "Н");
  canvas->SetTextColour(TextRenderer::BoxedReadouts, ColourFromRgba(255, 0, 0, 255));
  canvas->DrawText(TextRenderer::BoxedReadouts, 300, 100, "Н");
  canvas->SetTextColour(TextRenderer::BoxedReadouts, ColourFromRgba(255, 0, 0, 0));
  canvas->DrawText(TextRenderer::BoxedReadouts, 500, 100, "Н");
  const QImage surface = finishedSurface(*canvas);

  const QRect white = inkBounds(surface, QRect(100, 100, 100, 30));
  ASSERT_FALSE(white.isEmpty());
  bool reachesWhite = false;
  for (int y = white.top(); y <= white.bottom(); ++y) {
    for (int x = white.left(); x <= white.right(); ++x) {
      const QRgb pixel = surface.pixel(x, y);
      if (pixel == kBackground) continue;
      // Edge pixels mix white with the background, so red and green both rise; leftover red could
      // not raise green. One pixel of pure white further proves full opacity.
      EXPECT_GT(qRed(pixel), qRed(kBackground)) << x << ", " << y;
      EXPECT_GT(qGreen(pixel), qGreen(kBackground)) << x << ", " << y;
      reachesWhite = reachesWhite || pixel == qRgb(255, 255, 255);
    }
  }
  EXPECT_TRUE(reachesWhite);

  const QRect red = inkBounds(surface, QRect(300, 100, 100, 30));
  ASSERT_FALSE(red.isEmpty());
  for (int y = red.top(); y <= red.bottom(); ++y) {
    for (int x = red.left(); x <= red.right(); ++x) {
      // Mixing in red can lower green or leave it, but not raise it.
      EXPECT_LE(qGreen(surface.pixel(x, y)), qGreen(kBackground)) << x << ", " << y;
    }
  }
  EXPECT_TRUE(inkBounds(surface, QRect(500, 100, 100, 30)).isEmpty()) << "alpha 0 draws nothing";
}

TEST(DrawText, TextFarOffTheSurfaceDrawsNothing) {
  auto canvas = openCanvas({});
  canvas->SetFont(TextRenderer::BankScaleLabels, "Arial", 10, FontStyle::Bold);
  // At INT_MAX, adding the text's width to x would overflow an int.
  for (const auto& [x, y] : {std::pair{INT_MAX, 0}, {INT_MIN, 0}, {0, INT_MAX}, {0, INT_MIN}, {INT_MIN, INT_MIN}}) {
    canvas->DrawText(TextRenderer::BankScaleLabels, x, y, "0123456789");
  }
  EXPECT_TRUE(sameImage(finishedSurface(*canvas), backgroundImage()));
}

}  // namespace
}  // namespace mfi::test
