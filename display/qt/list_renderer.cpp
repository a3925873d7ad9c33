/*
 * Draws a display list on the painter's surface, either whole (drawWhole) or only where it differs
 * from the list drawn before (drawChanges). For the latter, placeChanges compares the two lists
 * index by index, changedRects turns the differences into separate rectangles, and redraw draws in
 * each, in list order, the operations that show there. footprints_, before_, last_ and lastSize_
 * carry the comparison between these steps. lastDrawn_ says whether the surface shows last_; new
 * artwork, fonts or a new surface clear it, as does a failed redraw, and the next list is then
 * drawn whole.
 */
#include "display/qt/list_renderer.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "display/qt/sector_geometry.h"
#include "display/qt/surface_pixels.h"

namespace mfi {
namespace {

const QRect kSurfaceRect(0, 0, kSurfaceWidth, kSurfaceHeight);

// Both change every pixel drawn after them.
bool reachesEverything(const DrawOp& op) {
  return std::holds_alternative<ClearOp>(op) || std::holds_alternative<SmoothingOp>(op);
}

}  // namespace

ListRenderer::ListRenderer(std::vector<std::string> artworkDirectories, std::unique_ptr<SurfacePainter> painter)
    : artworkDirectories_(std::move(artworkDirectories)), painter_(std::move(painter)) {}

void ListRenderer::loadArtwork() {
  sprites_.forgetCopies();
  pictures_.load(artworkDirectories_, placeholders_);
  lastDrawn_ = false;
}

void ListRenderer::setFonts(const TextFonts& fonts) {
  texts_.setFonts(fonts);
  lastDrawn_ = false;  // its texts may look different now
}

void ListRenderer::openSurface() {
  painter_->openSurface();
  lastDrawn_ = false;
}

// Gives the area an operation may change, with what draw needs again (a sprite's placement, a
// sector's outline), so that an unchanged operation need not be placed anew.
ListRenderer::Footprint ListRenderer::footprintOf(const DrawOp& op) {
  Footprint footprint;
  if (const auto* sprite = std::get_if<SpriteOp>(&op)) {
    SpritePlacement placement = sprites_.place(sprite->sprite);
    footprint.area = placement.area;
    footprint.opaque = placement.opaque;
    footprint.drawnWhole = placement.transformed;
    footprint.sprite = std::move(placement);
  } else if (const auto* text = std::get_if<TextOp>(&op)) {
    footprint.area = texts_.textArea(text->renderer, text->x, text->y, text->text);
  } else if (const auto* box = std::get_if<BoxOp>(&op)) {
    footprint.area = BoxArea(box->x1, box->y1, box->x2, box->y2, box->filled, box->thickness);
  } else if (const auto* rect = std::get_if<RectOp>(&op)) {
    footprint.area = RectArea(rect->x, rect->y, rect->width, rect->height);
  } else if (const auto* sector = std::get_if<SectorOp>(&op)) {
    footprint.sectorOutline = SectorOutline(*sector);
    footprint.area = SectorArea(footprint.sectorOutline);
  } else if (reachesEverything(op)) {
    footprint.area = kSurfaceRect;
  }
  // The frame's begin, end, fade and error change no pixel.
  return footprint;
}

// The footprint must come from footprintOf for this same operation: a sprite's placement is read
// without a check. Begin, end, fade and error match no branch and draw nothing.
void ListRenderer::draw(const DrawOp& op, const Footprint& footprint) {
  if (const auto* clear = std::get_if<ClearOp>(&op)) {
    painter_->clear(clear->colour);
  } else if (const auto* smoothing = std::get_if<SmoothingOp>(&op)) {
    // Kept beyond the frame, since the next begin starts with it.
    smoothing_ = smoothing->on;
    painter_->setSmoothing(smoothing->on);
  } else if (std::holds_alternative<SpriteOp>(op)) {
    painter_->drawSprite(*footprint.sprite);
  } else if (const auto* text = std::get_if<TextOp>(&op)) {
    if (!footprint.area.isEmpty()) {
      painter_->drawText(texts_.of(text->renderer), text->colour, text->x, text->y, text->text);
    }
  } else if (const auto* box = std::get_if<BoxOp>(&op)) {
    painter_->drawBox(box->x1, box->y1, box->x2, box->y2, box->filled, box->thickness, box->r, box->g, box->b);
  } else if (const auto* rect = std::get_if<RectOp>(&op)) {
    painter_->fillRect(footprint.area, rect->colour);
  } else if (const auto* sector = std::get_if<SectorOp>(&op)) {
    if (footprint.sectorOutline) painter_->fillSector(*footprint.sectorOutline, sector->colour);
  }
}

// Follows the list's own begin and end. Outside them a clear fills the surface directly and
// smoothing is still taken, while other operations are passed over. No footprints are kept, so the
// next drawChanges draws whole.
void ListRenderer::drawWhole(const DrawList& list) {
  lastDrawn_ = false;
  texts_.startFrame();
  for (const DrawOp& op : list.ops) {
    if (const auto* clear = std::get_if<ClearOp>(&op); clear != nullptr && !painter_->painting()) {
      painter_->fillSurface(clear->colour);
    } else if (std::holds_alternative<BeginOp>(op)) {
      painter_->begin(smoothing_);
    } else if (std::holds_alternative<EndOp>(op) || std::holds_alternative<ErrorOp>(op)) {
      painter_->end();
    } else if (const auto* smoothing = std::get_if<SmoothingOp>(&op); smoothing != nullptr || painter_->painting()) {
      draw(op, footprintOf(op));
    }
  }
  painter_->end();
}

// Operations are matched by index, so one inserted at the front shifts all later ones against
// their old entries. With 5 operations before and 3 now, before_ gets 5 places, and the last two
// hold what was dropped. Returns whether the whole surface must be redrawn.
bool ListRenderer::placeChanges(const DrawList& list) {
  bool whole = !lastDrawn_;
  const std::size_t lastSize = lastDrawn_ ? footprints_.size() : 0;
  if (!lastDrawn_) footprints_.clear();
  before_.assign(std::max(list.ops.size(), lastSize), Before{});
  for (std::size_t index = 0; index < list.ops.size(); ++index) {
    const DrawOp& op = list.ops[index];
    if (index < lastSize && last_.ops[index] == op) {
      footprints_[index].unchanged = true;
      continue;
    }
    if (reachesEverything(op)) whole = true;
    Footprint placed = footprintOf(op);
    if (index < lastSize) {
      // The old place is saved before it is overwritten, because its pixels need redrawing too.
      before_[index] = {true, footprints_[index].area, footprints_[index].opaque.boundingRect()};
      footprints_[index] = std::move(placed);
    } else {
      footprints_.push_back(std::move(placed));
    }
  }
  for (std::size_t index = list.ops.size(); index < lastSize; ++index) {
    before_[index] = {true, footprints_[index].area, footprints_[index].opaque.boundingRect()};
  }
  footprints_.resize(list.ops.size());
  lastSize_ = lastSize;
  return whole;
}

QRegion ListRenderer::drawChanges(const DrawList& list) {
  // Returning here leaves last_ and the footprints as they were, so the next list is still
  // compared with the one last drawn.
  if (!painter_->hasSurface() || list.error()) return {};
  texts_.startFrame();
  // The footprints are those of neither list once a placement fails.
  bool whole = true;
  try {
    whole = placeChanges(list);
  } catch (...) {
    lastDrawn_ = false;
    throw;
  }
  const std::vector<QRect> rects = whole ? std::vector<QRect>() : changedRects(list);
  // Until the redraw has ended, the surface shows neither list.
  lastDrawn_ = false;
  QRegion drawn;
  if (whole) {
    // What the last list kept of visibility may not hold for this one.
    for (Footprint& footprint : footprints_) footprint.shown.reset();
    painter_->begin(smoothing_);
    // draw ignores the list's begin and end, so the painter is begun and ended around the loop.
    for (std::size_t index = 0; index < list.ops.size(); ++index) draw(list.ops[index], footprints_[index]);
    painter_->end();
    drawn = kSurfaceRect;
  } else if (!rects.empty()) {
    forgetStaleShownRects();
    painter_->begin(smoothing_);
    for (const QRect& rect : rects) {
      redraw(list, rect);
      drawn += rect & kSurfaceRect;
    }
    painter_->end();
  }
  last_ = list;
  lastDrawn_ = true;
  return drawn;
}

std::vector<QRect> ListRenderer::changedRects(const DrawList& list) const {
  const std::vector<Footprint>& now = footprints_;
  const auto firstChange = std::find_if(now.begin(), now.end(), [](const Footprint& f) { return !f.unchanged; });
  const std::size_t first = static_cast<std::size_t>(firstChange - now.begin());
  // When the list only got shorter, nothing in it is changed, yet the dropped operations must
  // still be cleared from the surface.
  if (first == now.size() && now.size() == lastSize_) return {};

  // What changed, less what an unchanged opaque picture drawn after it hides.
  std::vector<QRect> rects;
  for (std::size_t k = first; k < before_.size(); ++k) {
    if (k < now.size() && now[k].unchanged) continue;
    QRegion seen;
    if (k < now.size()) seen += now[k].area;
    if (before_[k].listed) seen += before_[k].area;
    for (std::size_t later = k + 1; later < now.size() && !seen.isEmpty(); ++later) {
      const Footprint& cover = now[later];
      // Only an unchanged cover counts: it hid the same pixels in the last frame as in this one,
      // so nothing under it can look different.
      if (cover.unchanged && cover.opaque.boundingRect().intersects(seen.boundingRect())) seen -= cover.opaque;
    }
    if (seen.isEmpty()) continue;
    // A sector of the same colour that only moved changes only the pixels
    // it fills now and did not, or the other way round: a moving edge, not
    // the whole sector (a gauge's bar grows by a few pixels).
    const SectorOp* sectorNow = k < now.size() ? std::get_if<SectorOp>(&list.ops[k]) : nullptr;
    // last_ is still the previous list here; drawChanges replaces it only after the redraw.
    const SectorOp* sectorBefore = before_[k].listed ? std::get_if<SectorOp>(&last_.ops[k]) : nullptr;
    if (sectorNow != nullptr && sectorBefore != nullptr && sectorNow->colour == sectorBefore->colour) {
      const QRect differ = SectorsDiffer(*sectorBefore, *sectorNow, seen);
      if (!differ.isEmpty()) rects.push_back(differ);
      continue;
    }
    // Old and new place share one rectangle: an area 10 columns wide that moves from column 0 to
    // column 100 gives one of 110 columns.
    rects.push_back(seen.boundingRect());
  }
  // Rectangles that overlap or touch become one, and one that meets a
  // picture drawn whole takes it all in, so that each such picture lies in
  // one rectangle.
  for (bool merged = true; merged;) {
    // A rectangle that grows may reach another picture or rectangle, so passes go on until one
    // changes nothing.
    merged = false;
    for (const Footprint& footprint : now) {
      if (!footprint.drawnWhole) continue;
      for (QRect& rect : rects) {
        if (rect.intersects(footprint.area) && !rect.contains(footprint.area)) {
          rect |= footprint.area;
          merged = true;
        }
      }
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
      // Going down from the end, an erase shifts only rectangles already compared.
      for (std::size_t j = rects.size(); j-- > i + 1;) {
        // Grown by one pixel, columns 0 to 9 meet columns 10 to 19 but not 11 to 19.
        if (!rects[i].adjusted(-1, -1, 1, 1).intersects(rects[j])) continue;
        rects[i] |= rects[j];
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  return rects;
}

// The part of a sprite or sector that the opaque pictures after it, changed or not, leave visible.
// As a bounding rectangle it may hold hidden pixels but leaves out no visible one. For an
// operation wholly hidden it is empty, and redraw skips it.
QRect ListRenderer::shownRect(const DrawList& list, std::size_t index) const {
  const QRect& area = footprints_[index].area;
  // The clear and the smoothing reach everything after them.
  const DrawOp& op = list.ops[index];
  if (!std::holds_alternative<SpriteOp>(op) && !std::holds_alternative<SectorOp>(op)) return area;
  QRegion seen(area);
  for (std::size_t later = index + 1; later < footprints_.size() && !seen.isEmpty(); ++later) {
    const QRegion& cover = footprints_[later].opaque;
    if (cover.boundingRect().intersects(seen.boundingRect())) seen -= cover;
  }
  return seen.boundingRect();
}

// Must run before redraw, which relies on the kept rectangles. Only operations before the changed
// one are touched, since a cover hides nothing drawn after it.
void ListRenderer::forgetStaleShownRects() {
  std::vector<Footprint>& now = footprints_;
  // A changed operation with an opaque part, in either list, may now hide or
  // show what lies under it, drawn before it.
  for (std::size_t cover = 0; cover < before_.size(); ++cover) {
    if (cover < now.size() && now[cover].unchanged) continue;
    QRect reach;
    if (cover < now.size()) reach |= now[cover].opaque.boundingRect();
    if (before_[cover].listed) reach |= before_[cover].opaqueBounds;
    if (reach.isEmpty()) continue;
    for (std::size_t k = 0; k < std::min(cover, now.size()); ++k) {
      if (now[k].shown && now[k].area.intersects(reach)) now[k].shown.reset();
    }
  }
}

// Goes through the list in order, so what overlaps is stacked as in a whole redraw. Clear and
// smoothing have the whole surface as their area and so take effect again in each rectangle that
// meets it.
void ListRenderer::redraw(const DrawList& list, const QRect& area) {
  painter_->setDrawArea(area);
  for (std::size_t k = 0; k < footprints_.size(); ++k) {
    Footprint& footprint = footprints_[k];
    if (!area.intersects(footprint.area)) continue;
    // Worked out when a rectangle first meets the operation, then kept over frames until
    // forgetStaleShownRects or a whole redraw drops it.
    if (!footprint.shown) footprint.shown = shownRect(list, k);
    if (area.intersects(*footprint.shown)) draw(list.ops[k], footprint);
  }
}

}  // namespace mfi
