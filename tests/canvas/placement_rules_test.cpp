/*
 * Places one catalogue sprite under eight mixes of angle, scale and pivot, and checks the four
 * edges that TransformedBounds gives against those of the picture's rectangle mapped by an
 * equivalent QTransform.
 */
#include "display/placement_rules.h"

#include <gtest/gtest.h>

#include <QRectF>
#include <QTransform>

#include "display/artwork_catalogue.h"

namespace mfi::test {
namespace {

// The canvas refuses a turned sprite by its bounds before the renderer
// places it with QTransform: both must find the same bounds, at the right
// angles exactly.
TEST(TransformedBounds, AreWhereQtsTransformPutsThePicture) {
  struct Case {
    float angle, scale, pivotX, pivotY;
  };
  for (const Case c : {Case{30, 1, 0.5f, 0.5f}, Case{90, 1, 0, 1}, Case{-90, 1.2f, 1, 0.5f}, Case{180, 0.9f, 0.5f, 0},
                       Case{270, 1, 0.5f, 0.5f}, Case{-270, 2, 0, 0}, Case{0, 1.2f, 1, 0.5f}, Case{-123.4f, 0.5f, 0.25f, 1}}) {
    Sprite sprite;
    sprite.Image = &CatalogueEntry("Engine_Left_Arrow");
    sprite.Angle = c.angle;
    sprite.ScaleX = sprite.ScaleY = c.scale;
    sprite.PivotX = c.pivotX;
    sprite.PivotY = c.pivotY;
    const SpriteOrigin origin{502, 172};
    const Bounds bounds = TransformedBounds(sprite, origin);
    // The pivot is a fraction of the picture's size, so (0, 1) is its bottom left corner.
    const double pivotX = sprite.Image->width * double{c.pivotX};
    const double pivotY = sprite.Image->height * double{c.pivotY};
    // QTransform applies the last call first: the pivot goes to the origin, the picture is scaled
    // and turned there, then moved out to the sprite's origin plus the pivot.
    QTransform transform;
    transform.translate(origin.x + pivotX, origin.y + pivotY);
    transform.rotate(c.angle);
    transform.scale(c.scale, c.scale);
    transform.translate(-pivotX, -pivotY);
    const QRectF qt = transform.mapRect(QRectF(0, 0, sprite.Image->width, sprite.Image->height));
    EXPECT_NEAR(bounds.left, qt.left(), 1e-9) << c.angle;
    EXPECT_NEAR(bounds.top, qt.top(), 1e-9) << c.angle;
    EXPECT_NEAR(bounds.right, qt.right(), 1e-9) << c.angle;
    EXPECT_NEAR(bounds.bottom, qt.bottom(), 1e-9) << c.angle;
  }
}

}  // namespace
}  // namespace mfi::test
