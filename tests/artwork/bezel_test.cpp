// The bezel: clear inside its windows, opaque elsewhere.
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "tests/artwork/picture_reading.h"

namespace mfi::test {
namespace {

// Samples single pixels of the bezel picture: alpha 0 at points within each window, alpha 255 at
// points around them, and one exact colour at four places on the face. Points are column, row in
// the picture's own pixels, so moving a window means moving its samples too.
TEST(Bezel, BezelIsClearInsideItsWindowsAndOpaqueElsewhere) {
  const QImage bezel = loadPicture("Main_minus_ADI");
  const std::vector<Point> inside = {
      {401, 226}, {300, 226}, {500, 200}, {401, 110}, {401, 345},  // attitude window
      {180, 400}, {260, 435}, {220, 416},                          // Mach window
      {800, 205}, {788, 292}, {746, 373},                          // left slit
      {857, 204}, {867, 292}, {908, 375},                          // right slit
  };
  for (const Point& p : inside) EXPECT_EQ(alphaAt(bezel, p.x, p.y), 0) << p.x << ", " << p.y;
  // Some points bracket a window closely: {770, 290} and {808, 290} stand 18 and 20 columns either
  // side of the clear {788, 292}, which limits how far the left slit may shift or widen.
  const std::vector<Point> outside = {
      {2, 2},     {1021, 662}, {40, 300},  {990, 300}, {512, 20},  {512, 640}, {401, 380},
      {401, 90},  {265, 226},  {540, 226}, {150, 416}, {300, 416}, {770, 290}, {808, 290},
      {848, 292}, {888, 292},  {600, 500}, {100, 100},
  };
  for (const Point& p : outside) EXPECT_EQ(alphaAt(bezel, p.x, p.y), 255) << p.x << ", " << p.y;
  for (const Point& p : std::vector<Point>{{90, 560}, {600, 500}, {940, 150}, {700, 100}}) {
    EXPECT_EQ(bezel.pixel(p.x, p.y), qRgba(233, 233, 243, 255)) << p.x << ", " << p.y;
  }
}

}  // namespace
}  // namespace mfi::test
