#pragma once
// Draws drawing lists on the 1024 x 650 surface with QPainter: for the
// window, only where a frame's picture can differ from the last one's; for a
// single picture (mfi-render, tests), the whole list.
//
// What can differ: the places, old and new, of the operations that differ
// from the last list's operation at the same index (for a sector that only
// moved one edge, the wedge that edge swept), less what an unchanged opaque
// picture drawn after them hides. There it draws again, clipped and in
// order, every operation that touches them, so the surface is the same,
// pixel for pixel, as after drawing the whole list. Each operation is placed
// once, when it first appears; an unchanged one keeps its place from list
// to list.

#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QRegion>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/draw_list.h"
#include "display/qt/artwork_pictures.h"
#include "display/qt/sprite_geometry.h"
#include "display/qt/surface_painter.h"
#include "display/qt/text_styles.h"

namespace mfi {

class ListRenderer {
 public:
  // Where the artwork PNGs are looked for, first to last; `painter` draws
  // on the surface.
  explicit ListRenderer(std::vector<std::string> artworkDirectories,
                        std::unique_ptr<SurfacePainter> painter = std::make_unique<SurfacePainter>());

  // When set, a picture that cannot be read (missing from every directory,
  // undecodable or of the wrong size) is replaced by a marked placeholder of
  // its catalogue size instead of failing (tests, tools and benchmarks only).
  void allowPlaceholders(bool allow) { placeholders_ = allow; }
  // Decodes every picture the flight page draws. Throws
  // std::runtime_error("Error creating texture " + name) for a picture that
  // cannot be loaded.
  void loadArtwork();
  // The text renderers' fonts, as the canvas set them at start.
  void setFonts(const TextFonts& fonts);
  // Creates the surface. Throws std::runtime_error when it cannot be created.
  void openSurface();
  const QImage& surface() const { return painter_->surface(); }

  // Draws the list's operations in order, as far as they go: a list broken
  // off leaves a broken-off picture. Operations outside its begin and end
  // draw nothing, but the clear that comes before them.
  void drawWhole(const DrawList& list);

  // Draws where the list's picture can differ from that of the last list
  // drawn, and gives back where it drew: the whole surface the first time,
  // nothing for a list that draws what the last one drew. A list broken off
  // draws nothing; the next is compared with the last one drawn. Raises
  // FrameError("Out of memory") where the surface cannot be had.
  QRegion drawChanges(const DrawList& list);

 private:
  // Where a listed operation draws, placed once.
  struct Footprint {
    QRect area;
    QRegion opaque;
    bool drawnWhole = false;
    bool unchanged = false;  // equal to the last list's operation at its index
    // Where it can still be seen once the list is drawn (shownRect), once
    // known; kept from list to list while neither it nor any opaque picture
    // drawn after it changes.
    std::optional<QRect> shown;
    std::optional<SpritePlacement> sprite;
    std::optional<QPolygonF> sectorOutline;
  };

  // What a changed operation's index held in the last list.
  struct Before {
    bool listed = false;  // the last list had an operation there, which differs
    QRect area;
    QRect opaqueBounds;
  };

  Footprint footprintOf(const DrawOp& op);
  // Places each operation that differs from the last list's at its index;
  // the others keep their footprints. Whether the whole list must be drawn:
  // an operation that reaches every pixel after it changed, or the surface
  // shows no last list.
  bool placeChanges(const DrawList& list);
  void draw(const DrawOp& op, const Footprint& footprint);
  // Where this list's picture can differ from the last: rectangles apart
  // from one another, each holding whole every picture drawn whole that it
  // meets.
  std::vector<QRect> changedRects(const DrawList& list) const;
  // Where a listed picture or sector can still be seen once the list is
  // drawn: its area less what the opaque pictures drawn after it cover.
  QRect shownRect(const DrawList& list, std::size_t index) const;
  // Forgets the shownRect kept for each operation that a changed opaque
  // picture drawn after it may now hide or show.
  void forgetStaleShownRects();
  // Draws, in order, every operation of the list seen in `area`, clipped to it.
  void redraw(const DrawList& list, const QRect& area);

  std::vector<std::string> artworkDirectories_;
  bool placeholders_ = false;
  ArtworkPictures pictures_;
  SpriteGeometry sprites_{pictures_};
  TextStyles texts_;
  std::unique_ptr<SurfacePainter> painter_;
  bool smoothing_ = false;
  // The list the surface shows, when lastDrawn_, and the footprints of the
  // list being drawn (of the last one, between lists).
  DrawList last_;
  std::vector<Footprint> footprints_;
  std::vector<Before> before_;
  std::size_t lastSize_ = 0;
  bool lastDrawn_ = false;
};

}  // namespace mfi
