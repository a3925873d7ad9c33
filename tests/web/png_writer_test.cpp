/*
 * Writes pictures as PNG and has Qt's own reader decode them, so the writer is checked against an
 * independent implementation. Sizes and pixel formats are crossed with a picture that mixes flat
 * and noisy areas; a last test covers compression and the null image.
 */
#include "app/web/png_writer.h"

#include <gtest/gtest.h>

#include "tests/web/web_test_support.h"

namespace mfi::test {
namespace {

class PngWriter : public WebTest {};

// Pixels of every kind the display draws: flat runs, edges and noise.
QImage VariedPicture(QSize size, QImage::Format format) {
  QImage picture(size, format);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const int noise = (x * 7919 + y * 104729 + x * y * 31) & 0xFF;
      // Blocks of 5 x 3 pixels, every third one flat. At (5, 0) the block is not flat and the
      // noise is 39595 & 0xFF = 171, giving (171, 84, 1).
      const QRgb pixel = (x / 5 + y / 3) % 3 == 0 ? qRgb(20, 40, 60) : qRgb(noise, 255 - noise, (noise * 3) & 0xFF);
      picture.setPixel(x, y, pixel);
    }
  }
  return picture;
}

TEST_F(PngWriter, QtsReaderGetsThePixelsBackExactly) {
  // The odd widths matter for RGB888, whose rows QImage pads to four bytes: 3 pixels take 9 bytes
  // in a row of 12.
  const QSize sizes[] = {{1, 1}, {3, 1}, {1, 5}, {7, 3}, {127, 33}, {128, 32}, {1024, 650}};
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
    for (const QSize& size : sizes) {
      const QImage picture = VariedPicture(size, format);
      QImage read;
      ASSERT_TRUE(read.loadFromData(EncodeOpaquePng(picture), "PNG")) << size.width() << "x" << size.height();
      EXPECT_EQ(read.size(), size);
      EXPECT_FALSE(read.hasAlphaChannel());
      EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32))
          << size.width() << "x" << size.height() << " format " << format;
    }
  }
}

TEST_F(PngWriter, AFlatPictureIsSmallAndANullOneHasNone) {
  QImage flat(1024, 650, QImage::Format_RGB32);
  flat.fill(QColor(20, 40, 60));
  // One percent of the raw three-byte pixels, 19968 bytes.
  EXPECT_LT(EncodeOpaquePng(flat).size(), flat.width() * flat.height() * 3 / 100);
  EXPECT_TRUE(EncodeOpaquePng(QImage()).isEmpty());
}

}  // namespace
}  // namespace mfi::test
