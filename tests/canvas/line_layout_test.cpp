#include "display/qt/line_layout.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

#include "canvas_fixture.h"

namespace mfi::test {
namespace {

QImage drawn(const LaidOutText& text, QPointF at) {
  QImage image(320, 60, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QColor(50, 50, 50));
  for (const QGlyphRun& run : text.glyphs) painter.drawGlyphRun(at, run);
  return image;
}

// Lines put together from their characters must be the lines shaping gives:
// kerned pairs ("AV", "To", and "11" in Liberation Sans), ligatures ("fi"),
// marks on a letter, right-to-left text, fallback fonts, blanks, and random
// readouts, in the page's sizes and weights, learnt in any order or ahead.
TEST(LineLayout, LaysOutEveryLineAsShapingItWholeDoes) {
  ensureQtApplication();
  const QString fixed[] = {
      "0", "11", "1111 кг", "AV", "To", "fi", "office", "Д 12.5 км", "Топливо:", "e\u0301", "12 \u05e2\u05d1",
      "-12345.7", "  7 ", " ", "", "P760.0", "\u4e2d1", "WAVE", "0р",
  };
  const QString pool = QString::fromUtf8("0123456789.-+ :%/()AVWTYfilДЗЕЛВАРкмрФЙ");
  std::mt19937 random(3);
  for (const int pixels : {13, 16, 21, 27}) {
    for (const bool bold : {false, true}) {
      QFont font("Arial");
      font.setPixelSize(pixels);
      font.setWeight(bold ? QFont::Bold : QFont::Normal);
      font.setStyleStrategy(QFont::PreferAntialias);
      LineLayout lines(font);
      LineLayout learntAhead(font);
      learntAhead.learn(u"0123456789.- Д");
      std::vector<QString> texts(std::begin(fixed), std::end(fixed));
      for (int k = 0; k < 60; ++k) {
        QString text;
        for (int length = 1 + static_cast<int>(random() % 8); length > 0; --length) {
          text += pool[static_cast<qsizetype>(random() % static_cast<unsigned>(k % 2 ? 15 : pool.size()))];
        }
        texts.push_back(text);
      }
      for (const QString& text : texts) {
        const LaidOutText expected = ShapedWhole(text, font);
        const QPointF at(10 + text.size() % 3, 10);
        for (LineLayout* layout : {&lines, &learntAhead}) {
          const LaidOutText actual = layout->layOut(text);
          EXPECT_EQ(actual.advance, expected.advance) << text.toStdString() << " " << pixels;
          EXPECT_EQ(actual.ink, expected.ink) << text.toStdString() << " " << pixels;
          EXPECT_TRUE(drawn(actual, at) == drawn(expected, at)) << text.toStdString() << " " << pixels;
        }
      }
    }
  }
}

}  // namespace
}  // namespace mfi::test
