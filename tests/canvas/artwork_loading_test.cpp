/*
 * Checks which picture files the renderer accepts when it loads its artwork, and how the canvas
 * looks pictures up by name. The loading cases write solid-colour PNGs into temporary directories,
 * then either load them with a bare renderer and compare the error text, or draw them through a
 * canvas and probe pixels.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "canvas_fixture.h"
#include "display/artwork_catalogue.h"

namespace mfi::test {
namespace {

QImage filledPicture(int width, int height, QRgb colour) {
  QImage picture(width, height, QImage::Format_ARGB32);
  picture.fill(colour);
  return picture;
}

// Placeholders are not allowed on this renderer, unlike on the one inside openCanvas, so a picture
// it cannot use ends in an exception whose text comes back here.
std::string loadError(const std::vector<std::string>& directories) {
  ensureQtApplication();
  ListRenderer renderer(directories);
  renderer.openSurface();
  try {
    renderer.loadArtwork();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no error";
}

TEST(LoadArtwork, APictureThatIsMissingOrOfTheWrongSizeCannotBeMadeDrawable) {
  PictureDirectory empty;
  EXPECT_EQ(loadError({empty.path()}), "Error creating texture Plane");

  PictureDirectory wrongSize;
  // One row short of the 280 that the next case gets accepted.
  wrongSize.write("Plane", filledPicture(892, 279, qRgb(1, 2, 3)));
  EXPECT_EQ(loadError({wrongSize.path()}), "Error creating texture Plane");

  PictureDirectory onlyPlane;
  // The error moving on to another name shows that Plane itself was accepted at 892x280.
  onlyPlane.write("Plane", filledPicture(892, 280, qRgb(1, 2, 3)));
  EXPECT_EQ(loadError({onlyPlane.path()}), "Error creating texture Main_minus_ADI");
}

TEST(LoadArtwork, EveryDrawnPictureOfTheCatalogueLoads) {
  PictureDirectory pictures;
  for (const ArtworkEntry& entry : kArtworkCatalogue) {
    if (entry.drawn) pictures.write(std::string(entry.name), filledPicture(entry.width, entry.height, qRgb(1, 2, 3)));
  }
  EXPECT_EQ(loadError({pictures.path()}), "no error");
}

TEST(LoadArtwork, TheFirstDirectoryHoldingAPictureWins) {
  PictureDirectory first;
  PictureDirectory second;
  first.write("DRP", filledPicture(154, 3, qRgb(255, 0, 0)));
  second.write("DRP", filledPicture(154, 3, qRgb(0, 0, 255)));
  second.write("DRB", filledPicture(3, 153, qRgb(0, 0, 255)));
  auto canvas = openCanvas({first.path(), second.path()});
  for (const char* name : {"DRP", "DRB"}) {
    Sprite sprite;
    sprite.Image = canvas->FindImage(name);
    sprite.X = 10;
    sprite.Y = 10;
    canvas->DrawSprite(sprite);
  }
  const QImage surface = finishedSurface(*canvas);
  // DRP covers columns 10 to 163 of rows 10 to 12, DRB the reverse shape, so each probe lies clear
  // of the corner where the two overlap.
  EXPECT_EQ(surface.pixel(100, 11), qRgb(255, 0, 0));
  EXPECT_EQ(surface.pixel(11, 100), qRgb(0, 0, 255));
}

TEST(FindImage, MatchesNamesExactlyAndCaseSensitively) {
  auto canvas = openCanvas({});
  const ArtworkEntry* pitch = canvas->FindImage("ADI_pitch");
  ASSERT_NE(pitch, nullptr);
  EXPECT_EQ(pitch->name, "ADI_pitch");
  EXPECT_EQ(pitch->width, 256);
  EXPECT_EQ(pitch->height, 1600);
  EXPECT_EQ(canvas->FindImage("adi_pitch"), nullptr);
  EXPECT_EQ(canvas->FindImage("ADI_pitch "), nullptr);
  EXPECT_EQ(canvas->FindImage("Engine_Left_Arrow_Red")->width, 252);
  // Pictures that nothing draws are not drawable.
  EXPECT_EQ(canvas->FindImage("White_line"), nullptr);
}

}  // namespace
}  // namespace mfi::test
