#pragma once
// Where a sprite's picture lands on the surface and how it is drawn there:
// copied band by band when unturned and unscaled, otherwise resampled (from
// a quarter-turned copy where that keeps it on the raster engine's fast
// path). The renderer places each sprite once and draws from the placement.

#include <QRect>
#include <QRegion>
#include <QTransform>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "display/drawing_values.h"
#include "display/qt/artwork_pictures.h"

namespace mfi {

struct SpritePlacement {
  const LoadedPicture* picture = nullptr;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool transformed = false;  // turned or scaled
  // When transformed: what is resampled (the picture's own pixels and parts,
  // or its quarter-turned copy's), and how that maps onto the surface.
  const ResampledPicture* resampled = nullptr;
  QTransform resampledToSurface;
  QRect area;  // surface pixels it can change; empty when it misses the surface
  // Pixels the picture covers opaquely, hiding what lies below (a part of
  // them, in blocks); only for pictures drawn unturned and unscaled.
  QRegion opaque;
};

class SpriteGeometry {
 public:
  explicit SpriteGeometry(const ArtworkPictures& pictures) : pictures_(pictures) {}
  SpriteGeometry(const SpriteGeometry&) = delete;
  SpriteGeometry& operator=(const SpriteGeometry&) = delete;

  // Forgets the quarter-turned copies: the pictures were loaded anew.
  void forgetCopies() { quarterTurned_.clear(); }

  // A sprite as the canvas listed it (placeable, with a picture).
  SpritePlacement place(const Sprite& sprite);

 private:
  const ResampledPicture& quarterTurnedOf(const LoadedPicture& picture, QuarterTurn turn);

  const ArtworkPictures& pictures_;
  // Quarter-turned copies of the pictures, made when one is first drawn near
  // a right angle: most pictures never turn.
  std::map<std::pair<const LoadedPicture*, QuarterTurn>, std::unique_ptr<ResampledPicture>> quarterTurned_;
};

}  // namespace mfi
