/*
 * Turns a sprite into a placement: the surface area it can change and what it is drawn from. An
 * unturned, unscaled sprite gets whole-pixel bounds and its opaque region; a turned or scaled one
 * gets a transform and a resampling source, swapped for a cached quarter-turned copy where Qt
 * would resample slowly. The copies are keyed by picture address, so forgetCopies has to run when
 * the pictures are loaded anew.
 */
#include "display/qt/sprite_geometry.h"

#include <QPolygonF>
#include <QRectF>

#include "display/placement_rules.h"
#include "display/sprite_placement.h"
#include "display/qt/surface_pixels.h"

namespace mfi {

SpritePlacement SpriteGeometry::place(const Sprite& sprite) {
  const SpriteOrigin origin = PlaceSprite(sprite);
  SpritePlacement placement;
  placement.picture = &pictures_.of(*sprite.Image);
  placement.x = origin.x;
  placement.y = origin.y;
  const QImage& pixels = placement.picture->pixels;
  if (!IsTransformed(sprite)) {
    const double left = origin.x;
    const double top = origin.y;
    if (OutsideSurface(left, top, left + pixels.width(), top + pixels.height())) {
      return placement;
    }
    const QRect& visible = placement.picture->visible;
    if (visible.isEmpty()) return placement;
    placement.area = SurfacePixels(std::int64_t{origin.x} + visible.left(), std::int64_t{origin.y} + visible.top(),
                                   std::int64_t{origin.x} + visible.right() + 1,
                                   std::int64_t{origin.y} + visible.bottom() + 1);
    placement.opaque = placement.picture->opaque.translated(origin.x, origin.y) & placement.area;
    return placement;
  }
  RequirePlaceable(sprite, origin);
  placement.transformed = true;
  const double pivotX = pixels.width() * double{sprite.PivotX};
  const double pivotY = pixels.height() * double{sprite.PivotY};
  // Qt applies the step added last first: the pivot moves to the origin, then come the scale, the
  // turn and the move onto the surface. For a picture 100 pixels wide with PivotX 0.5 and origin.x
  // 200, the pivot stays at 250 at any angle.
  QTransform transform;
  transform.translate(origin.x + pivotX, origin.y + pivotY);
  transform.rotate(sprite.Angle);
  transform.scale(sprite.ScaleX == 0 ? 1 : double{sprite.ScaleX}, sprite.ScaleY == 0 ? 1 : double{sprite.ScaleY});
  transform.translate(-pivotX, -pivotY);
  const QRectF bounds = transform.mapRect(QRectF(0, 0, pixels.width(), pixels.height()));
  if (OutsideSurface(bounds.left(), bounds.top(), bounds.right(), bounds.bottom())) return placement;
  const QPolygonF& outline = placement.picture->visibleOutline;
  if (!outline.isEmpty()) placement.area = OutlinePixels(transform.map(outline).boundingRect(), kShapeMargin);
  placement.resampled = &placement.picture->resampled;
  placement.resampledToSurface = transform;
  if (const std::optional<QuarterTurn> turn = QuarterTurnOffTheSlowHelper(transform)) {
    placement.resampled = &quarterTurnedOf(*placement.picture, *turn);
    placement.resampledToSurface = FromQuarterTurned(pixels.size(), *turn) * transform;
  }
  return placement;
}

const ResampledPicture& SpriteGeometry::quarterTurnedOf(const LoadedPicture& picture, QuarterTurn turn) {
  // Indexing inserts an empty pointer at first use, which the next line fills; later calls return
  // the same copy.
  std::unique_ptr<ResampledPicture>& copy = quarterTurned_[{&picture, turn}];
  if (!copy) copy = std::make_unique<ResampledPicture>(QuarterTurned(picture.pixels, turn, kLeastPartSaving));
  return *copy;
}

}  // namespace mfi
