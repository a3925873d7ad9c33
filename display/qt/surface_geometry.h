#pragma once
// Where each drawing operation lands on the 1024 x 650 surface: the surface
// pixels it can change, the pixels an unturned picture hides, and, for two
// sectors that share an edge, the pixels where they differ. The QPainter
// canvas draws from these placements; the partial redraw compares frames
// with them. Both must agree pixel for pixel, so the geometry lives here
// once, beside the pictures and fonts it is worked out from.
//
// Every query raises what drawing the operation would raise (FrameError for
// a value that cannot reach the surface), and answers an empty rectangle
// for an operation that draws nothing.

#include <QFont>
#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QTransform>

#include <array>
#include <map>
#include <utility>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/canvas.h"
#include "display/qt/laid_out_texts.h"
#include "display/qt/picture_coverage.h"
#include "display/qt/quarter_turn.h"

namespace mfi {

// A picture as it is drawn, with what its pixels cover, worked out once.
struct LoadedPicture {
  ArtworkImage artwork;  // what sprites point at
  QImage pixels;         // premultiplied ARGB32
  QRegion opaque;        // blocks of the picture whose every pixel is opaque
  QRect visible;         // the pixels that are not fully transparent; elsewhere drawing changes nothing
  // For each band of rows from its top, the columns that hold its pixels
  // that are not fully transparent: drawn unturned and unscaled, only these.
  std::vector<std::vector<ColumnSpan>> visibleSpans;
  // Drawn turned or scaled, these pixels, only these parts, each on its own.
  ResampledPicture resampled;
  QPolygonF visibleOutline;  // holds the visible pixels and the neighbours resampling spreads them to
};

// One text renderer's font and the lines laid out in it.
struct TextStyle {
  std::optional<QFont> font;  // none before SetFont: the renderer draws nothing
  LaidOutTexts texts;
  int ascent = 0;
  int lineHeight = 0;
  int widestCharacter = 0;
};

// Where and how a sprite's picture lands.
struct SpritePlacement {
  const LoadedPicture* picture = nullptr;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool transformed = false;  // turned or scaled
  QTransform transform;      // picture to surface, when transformed
  // When transformed: what is resampled (the picture's own pixels and parts,
  // or its quarter-turned copy's), and how that maps onto the surface.
  const ResampledPicture* resampled = nullptr;
  QTransform resampledToSurface;
  QRect area;                // surface pixels it can change; empty when it misses the surface
};

// What a sprite covers.
struct SpriteFootprint {
  QRect area;
  // Pixels the picture covers opaquely, hiding what lies below (a part of
  // them, in blocks); only for pictures drawn unturned and unscaled.
  QRegion opaque;
  // Turned or scaled: resampled whole, so a clip through it could change
  // its edge pixels; whatever redraws part of it must take all of its area.
  bool drawnWhole = false;
};

// A sector as FillSector takes it.
struct SectorShape {
  double centreX, centreY, radius, startAngle, endAngle;
};

// A transparent gap narrower than this many columns in a band of a picture
// is drawn through rather than skipped: each part drawn apart is a draw call
// of its own, with a cost of its own.
inline constexpr int kNarrowestSkippedGap = 32;
// A run of opaque columns narrower than this is blended with the pixels
// around it: copied apart, it would cost a draw call more than it saves.
inline constexpr int kNarrowestCopiedRun = 128;
// A resampled picture is drawn in separate parts only where each part added
// leaves out at least this many of its pixels: about what a draw call costs.
inline constexpr int kLeastPartSaving = 1024;

// Columns [left, right) and rows [top, bottom) of the surface, clipped to it;
// in 64 bits so that no box arithmetic overflows.
QRect SurfacePixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

class SurfaceGeometry {
 public:
  // Where the artwork PNGs are looked for, first to last.
  explicit SurfaceGeometry(std::vector<std::string> artworkDirectories);
  ~SurfaceGeometry();
  SurfaceGeometry(const SurfaceGeometry&) = delete;
  SurfaceGeometry& operator=(const SurfaceGeometry&) = delete;

  // See QPainterCanvas::allowPlaceholders.
  void allowPlaceholders(bool allow) { allowPlaceholders_ = allow; }
  // Decodes every picture the flight page draws, in the surface's pixel
  // format. Throws std::runtime_error("Error creating texture " + name) for
  // a picture that cannot be loaded.
  void loadArtwork();
  const ArtworkImage* findImage(std::string_view name) const;

  // Sets a renderer's font; its lines are laid out anew.
  void setFont(TextRenderer renderer, std::string_view face, int points, FontStyle style);
  // The renderer's font and its laid-out lines; laying a line out only fills
  // the store that drawing it takes up.
  TextStyle& textStyle(TextRenderer renderer) const;

  // A new frame begins (the last one ended or broke off): lines laid out
  // and not drawn since the frame before age by one frame.
  void startFrame();

  // A picture that another geometry loaded raises std::invalid_argument.
  SpritePlacement placeSprite(const Sprite& sprite) const;
  SpriteFootprint spriteFootprint(const Sprite& sprite) const;
  // Whether a line can reach the surface at all: a character takes at least
  // one byte of UTF-8, which bounds the line's width. A line that cannot is
  // neither laid out nor drawn.
  bool lineCanReachSurface(TextRenderer renderer, int x, int y, std::string_view text) const;
  QRect textArea(TextRenderer renderer, int x, int y, std::string_view text) const;
  QRect boxArea(int x1, int y1, int x2, int y2, int filled, int thickness) const;
  // The pixels whose centres lie inside the rectangle (left and top edges
  // included): what FillRect covers.
  QRect rectArea(double x, double y, double width, double height) const;
  // The sector's outline, or nothing when it lies off the surface or has a
  // negative radius. The last few outlines are remembered: a sector that
  // stays where it was costs no new rim.
  std::optional<QPolygonF> sectorOutline(const SectorShape& sector) const;
  QRect sectorArea(const SectorShape& sector) const;
  // A rectangle within the bounds of `within` that holds every pixel of
  // `within` that one of the two sectors fills and the other does not, each
  // filled as FillSector fills it: drawn in one colour, they leave different
  // pixels only there. Where only one of the two angles moved and `within`
  // keeps clear of the rim, that is the wedge the moved edge swept;
  // otherwise all of `within`'s bounds.
  QRect sectorsDiffer(const SectorShape& a, const SectorShape& b, const QRegion& within) const;

 private:
  struct RememberedOutline;
  const ResampledPicture& quarterTurnedOf(const LoadedPicture& picture, QuarterTurn turn) const;
  // The picture a sprite shows, loaded here.
  const LoadedPicture& loadedOf(const ArtworkImage& image) const;

  std::vector<std::string> artworkDirectories_;
  bool allowPlaceholders_ = false;
  std::vector<std::unique_ptr<LoadedPicture>> pictures_;
  std::array<std::unique_ptr<TextStyle>, kTextRendererCount> styles_;
  // This frame's sector outlines and the last's, which a changed sector is
  // compared with.
  mutable std::vector<RememberedOutline> outlines_;
  // Quarter-turned copies of the pictures, made when one is first drawn near
  // a right angle: most pictures never turn.
  mutable std::map<std::pair<const LoadedPicture*, QuarterTurn>, std::unique_ptr<ResampledPicture>> quarterTurned_;
  mutable std::size_t nextOutline_ = 0;
};

}  // namespace mfi
