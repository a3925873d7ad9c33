#include "display/qt/laid_out_texts.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "canvas_fixture.h"

namespace mfi::test {
namespace {

struct TextCase {
  TextRenderer renderer;
  int points;
  FontStyle style;
  const char* text;
};

// The canvas draws a text in the very pixels that QPainter::drawText gives
// from the line's baseline, in every style the page uses (the underline
// too), in the frame it is laid out and in the frames after, when it comes
// from the store; at odd and even columns.
TEST(DrawText, DrawsThePixelsOfQtsOwnTextDrawingFrameAfterFrame) {
  const TextCase cases[] = {
      {TextRenderer::SpeedsAndDistance, 12, FontStyle::Bold, "Д 12.5 км"},
      {TextRenderer::BoxedReadouts, 16, FontStyle::Underline, "1000"},
      {TextRenderer::SmallFigures, 9, FontStyle::Bold, "-0.4"},
      {TextRenderer::FuelLabel, 12, FontStyle::Underline, "Топливо:"},
      {TextRenderer::BankScaleLabels, 20, FontStyle::Bold, "60"},
      {TextRenderer::RadarAltitude, 20, FontStyle::Underline, "0р"},
      {TextRenderer::LoadFactorWholePart, 17, FontStyle::Underline, "-1."},
      {TextRenderer::BoxedReadouts, 16, FontStyle::Underline, "-12345.7"},
      {TextRenderer::FuelLabel, 12, FontStyle::Underline, "1234 кг"},
      {TextRenderer::RadarAltitude, 20, FontStyle::Underline, "Р 0.5 p"},
      {TextRenderer::FuelLabel, 12, FontStyle::Underline, "0 кг  "},
  };
  auto canvas = openCanvas({});
  for (int frame = 0; frame < 3; ++frame) {
    if (frame > 0) {
      canvas->EndFrame();
      canvas->ClearFrame(qRed(kBackground), qGreen(kBackground), qBlue(kBackground), 255);
      canvas->BeginFrame();
    }
    QImage expected = backgroundImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter reference(&expected);
    reference.setRenderHint(QPainter::TextAntialiasing);
    int y = 30;
    for (const TextCase& text : cases) {
      canvas->SetFont(text.renderer, "Arial", text.points, text.style);
      canvas->SetTextColour(text.renderer, ColourFromRgba(200, 180, 20, 255));
      canvas->DrawText(text.renderer, 100 + frame, y, text.text);
      QFont font("Arial");
      font.setPixelSize(static_cast<int>(std::lround(text.points * 96.0 / 72)));
      font.setWeight(text.style == FontStyle::Bold ? QFont::Bold : QFont::Normal);
      font.setUnderline(text.style == FontStyle::Underline);
      font.setStyleStrategy(QFont::PreferAntialias);
      reference.setFont(font);
      reference.setPen(QColor(200, 180, 20));
      reference.drawText(QPoint(100 + frame, y + QFontMetrics(font).ascent()), QString::fromUtf8(text.text));
      y += 50;
    }
    reference.end();
    EXPECT_TRUE(sameImage(finishedSurface(*canvas), expected.convertToFormat(QImage::Format_ARGB32)))
        << "frame " << frame;
    canvas->BeginFrame();  // finishedSurface ended it
  }
}

// Readouts that change every frame never make the store grow: it keeps the
// texts of this frame and the last.
TEST(LaidOutTexts, KeepsOnlyTheTextsOfThisFrameAndTheLast) {
  ensureQtApplication();
  LaidOutTexts texts;
  QFont font("Arial");
  font.setPixelSize(16);
  texts.setFont(font);
  for (int frame = 0; frame < 100; ++frame) {
    texts.laidOut("fixed");
    texts.laidOut(std::to_string(frame));
    texts.laidOut(std::to_string(frame + 1000));
    texts.endFrame();
    ASSERT_LE(texts.kept(), 5U) << "frame " << frame;
  }
  EXPECT_FALSE(texts.laidOut("Д 0.0 км").glyphs.isEmpty());
}

}  // namespace
}  // namespace mfi::test
