/*
 * Lists a frame's drawing operations instead of painting them, then repaints just the rectangles
 * where the list differs from the last one drawn. Two lists take turns, and place() gives each
 * listed operation a footprint at the same index, copied from the last list when the operation
 * there is equal. EndFrame turns the footprints into rectangles and replays the list inside them,
 * or replays it whole when the last frame is no basis for comparison. ClearFrame, not BeginFrame,
 * empties the list, so a frame's other operations must come after it.
 */
#include "display/qt/partial_redraw_canvas.h"

#include <algorithm>
#include <variant>

namespace mfi {
namespace {

const QRect kSurfaceRect(0, 0, kSurfaceWidth, kSurfaceHeight);

// A Colour holds alpha, red, green and blue from the top byte down: 0x80FF0000 gives 128 at shift
// 24 and 255 at shift 16.
std::uint8_t channel(Colour colour, int shift) { return static_cast<std::uint8_t>((colour >> shift) & 0xFF); }

// Draws one listed operation on the QPainter canvas.
struct Redrawer {
  QPainterCanvas& canvas;

  void operator()(const ClearOp& op) const {
    canvas.ClearFrame(channel(op.colour, 16), channel(op.colour, 8), channel(op.colour, 0), channel(op.colour, 24));
  }
  void operator()(const SmoothingOp& op) const { canvas.SetSmoothing(op.on); }
  void operator()(const SpriteOp& op) const { canvas.DrawSprite(op.sprite); }
  void operator()(const TextOp& op) const {
    // The colour is set again for each text, because a partial redraw skips operations and the
    // renderer may still hold another text's colour.
    canvas.SetTextColour(op.renderer, op.colour);
    canvas.DrawText(op.renderer, op.x, op.y, op.text);
  }
  void operator()(const BoxOp& op) const {
    canvas.DrawBox(op.x1, op.y1, op.x2, op.y2, op.filled, op.thickness, op.r, op.g, op.b);
  }
  void operator()(const RectOp& op) const { canvas.FillRect(op.colour, op.x, op.y, op.width, op.height); }
  void operator()(const SectorOp& op) const {
    canvas.FillSector(op.colour, 1, op.centreX, op.centreY, op.radius, op.startAngle, op.endAngle);
  }
  // What the window adds to a record of a frame is never listed here.
  void operator()(const BeginOp&) const {}
  void operator()(const EndOp&) const {}
  void operator()(const OpacityOp&) const {}
  void operator()(const ErrorOp&) const {}
};

SectorShape ShapeOf(const SectorOp& op) {
  return {op.centreX, op.centreY, op.radius, op.startAngle, op.endAngle};
}

}  // namespace

PartialRedrawCanvas::PartialRedrawCanvas(QPainterCanvas& target) : target_(target) {}

void PartialRedrawCanvas::LoadArtwork() {
  target_.LoadArtwork();
  // Equal operations may look different with newly loaded pictures, so the next frame is drawn
  // whole.
  lastDrawn_ = false;
}

const ArtworkImage* PartialRedrawCanvas::FindImage(std::string_view name) const { return target_.FindImage(name); }

void PartialRedrawCanvas::ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  FrameList& list = frame();
  list.ops.clearOps();
  list.footprints.clear();
  // Reset before the clear is placed: place() sets it again when the clear itself has changed.
  wholeChange_ = false;
  list.ops.ClearFrame(r, g, b, a);
  place();
}

// Without a surface nothing more is drawn or listed until the next BeginFrame, except clears and
// smoothing, and EndFrame returns at once.
void PartialRedrawCanvas::BeginFrame() { listing_ = target_.hasSurface(); }

void PartialRedrawCanvas::SetSmoothing(bool on) {
  frame().ops.SetSmoothing(on);
  place();
}

void PartialRedrawCanvas::EndFrame() {
  if (!listing_) return;
  listing_ = false;
  const bool whole = !lastDrawn_ || wholeChange_;
  const std::vector<QRect> rects = whole ? std::vector<QRect>() : changedRects();
  // Until the redraw has ended, the surface shows neither list.
  lastDrawn_ = false;
  if (whole) {
    // What the last list kept of visibility may not hold for this one.
    for (Footprint& footprint : frame().footprints) footprint.shown.reset();
    target_.BeginFrame();
    for (const RecordedOp& op : frame().ops.ops()) std::visit(Redrawer{target_}, op);
    target_.EndFrame();
  } else if (!rects.empty()) {
    // Must come before the first redraw, which relies on the visible rectangles kept from earlier
    // frames.
    forgetStaleShownRects();
    target_.BeginFrame();
    for (const QRect& rect : rects) redraw(rect);
    target_.EndFrame();
  }
  // Not reached if the redraw throws; lastDrawn_ then stays false and the next frame is drawn
  // whole.
  lastDrawn_ = true;
  // The list just drawn becomes the one to compare with, and the older one is filled next.
  current_ = 1 - current_;
}

void PartialRedrawCanvas::DrawSprite(const Sprite& sprite) {
  if (!listing_) return;
  frame().ops.DrawSprite(sprite);
  place();
}

void PartialRedrawCanvas::SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) {
  target_.SetFont(renderer, face, points, style);
  for (FrameList& list : lists_) list.ops.SetFont(renderer, face, points, style);
  lastDrawn_ = false;  // its texts may look different now
}

void PartialRedrawCanvas::SetTextColour(TextRenderer renderer, Colour colour) {
  // A colour holds from frame to frame, whichever list the next frame fills.
  for (FrameList& list : lists_) list.ops.SetTextColour(renderer, colour);
}

void PartialRedrawCanvas::DrawText(TextRenderer renderer, int x, int y, std::string_view text) {
  if (!listing_) return;
  frame().ops.DrawText(renderer, x, y, text);
  place();
}

void PartialRedrawCanvas::DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r,
                                  std::uint8_t g, std::uint8_t b) {
  if (!listing_) return;
  frame().ops.DrawBox(x1, y1, x2, y2, filled, thickness, r, g, b);
  place();
}

void PartialRedrawCanvas::FillRect(Colour colour, double x, double y, double width, double height) {
  if (!listing_) return;
  frame().ops.FillRect(colour, x, y, width, height);
  place();
}

void PartialRedrawCanvas::FillSector(Colour colour, int closed, double centreX, double centreY, double radius,
                                     double startAngle, double endAngle) {
  if (!listing_) return;
  frame().ops.FillSector(colour, closed, centreX, centreY, radius, startAngle, endAngle);
  place();
}

// Gives the operation just listed its footprint, so it must follow each recording call exactly
// once or the two indexes drift apart. Operations are compared by position: if the last list was A
// B C and this one is A X B C, everything from X on counts as changed.
void PartialRedrawCanvas::place() {
  FrameList& list = frame();
  const std::size_t index = list.footprints.size();
  const RecordedOp& op = list.ops.ops().at(index);
  const FrameList& previous = last();
  if (lastDrawn_ && index < previous.footprints.size() && previous.ops.ops()[index] == op) {
    // The copy brings along the visible rectangle worked out earlier, if any, which spares
    // shownRect a new search.
    Footprint same = previous.footprints[index];
    same.unchanged = true;
    list.footprints.push_back(std::move(same));
    return;
  }
  // Both change every pixel drawn after them.
  if (std::holds_alternative<ClearOp>(op) || std::holds_alternative<SmoothingOp>(op)) wholeChange_ = true;
  list.footprints.push_back(footprintOf(op));
}

PartialRedrawCanvas::Footprint PartialRedrawCanvas::footprintOf(const RecordedOp& op) const {
  const SurfaceGeometry& geometry = target_.geometry();
  Footprint footprint;
  if (const auto* sprite = std::get_if<SpriteOp>(&op)) {
    // Sprites alone report an opaque part here. The other kinds leave it empty and so are never
    // taken to hide anything, even a filled rectangle.
    SpriteFootprint placed = geometry.spriteFootprint(sprite->sprite);
    footprint.area = placed.area;
    footprint.opaque = std::move(placed.opaque);
    footprint.drawnWhole = placed.drawnWhole;
  } else if (const auto* text = std::get_if<TextOp>(&op)) {
    footprint.area = geometry.textArea(text->renderer, text->x, text->y, text->text);
  } else if (const auto* box = std::get_if<BoxOp>(&op)) {
    footprint.area = geometry.boxArea(box->x1, box->y1, box->x2, box->y2, box->filled, box->thickness);
  } else if (const auto* rect = std::get_if<RectOp>(&op)) {
    footprint.area = geometry.rectArea(rect->x, rect->y, rect->width, rect->height);
  } else if (const auto* sector = std::get_if<SectorOp>(&op)) {
    footprint.area = geometry.sectorArea(ShapeOf(*sector));
  } else {
    footprint.area = kSurfaceRect;  // the clear and the smoothing reach every pixel
  }
  return footprint;
}

std::vector<QRect> PartialRedrawCanvas::changedRects() const {
  const std::vector<Footprint>& now = lists_[current_].footprints;
  const std::vector<Footprint>& before = last().footprints;
  const auto firstChange = std::find_if(now.begin(), now.end(), [](const Footprint& f) { return !f.unchanged; });
  const std::size_t first = static_cast<std::size_t>(firstChange - now.begin());
  // A shorter list whose operations are all unchanged goes on, because what the last frame drew
  // after them must be painted over.
  if (first == now.size() && now.size() == before.size()) return {};

  // What changed, less what an unchanged opaque picture drawn after it hides.
  std::vector<QRect> rects;
  for (std::size_t k = first; k < std::max(now.size(), before.size()); ++k) {
    if (k < now.size() && now[k].unchanged) continue;
    // Both places count: the new one to show the operation, the old one to restore what it
    // covered.
    QRegion seen;
    if (k < now.size()) seen += now[k].area;
    if (k < before.size()) seen += before[k].area;
    for (std::size_t later = k + 1; later < now.size() && !seen.isEmpty(); ++later) {
      const Footprint& cover = now[later];
      // A changed cover does not count, since it may have left these pixels bare in one of the two
      // frames. The bounding rectangles are compared first to spare needless region arithmetic.
      if (cover.unchanged && cover.opaque.boundingRect().intersects(seen.boundingRect())) seen -= cover.opaque;
    }
    if (seen.isEmpty()) continue;
    // A sector of the same colour that only moved changes only the pixels
    // it fills now and did not, or the other way round: a moving edge, not
    // the whole sector (a gauge's bar grows by a few pixels).
    const SectorOp* sectorNow = k < now.size() ? std::get_if<SectorOp>(&lists_[current_].ops.ops()[k]) : nullptr;
    const SectorOp* sectorBefore = k < before.size() ? std::get_if<SectorOp>(&last().ops.ops()[k]) : nullptr;
    // With different colours the pixels common to both sectors change too, so such a pair takes
    // the whole area below.
    if (sectorNow != nullptr && sectorBefore != nullptr && sectorNow->colour == sectorBefore->colour) {
      const QRect differ = target_.geometry().sectorsDiffer(ShapeOf(*sectorBefore), ShapeOf(*sectorNow), seen);
      if (!differ.isEmpty()) rects.push_back(differ);
      continue;
    }
    rects.push_back(seen.boundingRect());
  }
  // Rectangles that overlap or touch become one, and one that meets a
  // picture drawn whole takes it all in, so that each such picture lies in
  // one rectangle.
  for (bool merged = true; merged;) {
    merged = false;
    for (const Footprint& footprint : now) {
      if (!footprint.drawnWhole) continue;
      for (QRect& rect : rects) {
        // Without the second test a rectangle that already holds the picture would set merged each
        // time, and the loop would not end.
        if (rect.intersects(footprint.area) && !rect.contains(footprint.area)) {
          rect |= footprint.area;
          merged = true;
        }
      }
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
      // Running j downwards keeps the indexes still to be visited valid after an erase.
      for (std::size_t j = rects.size(); j-- > i + 1;) {
        // Growing by one pixel makes neighbours count as touching: columns 0 to 9 become -1 to 10
        // and so meet a rectangle that starts at 10.
        if (!rects[i].adjusted(-1, -1, 1, 1).intersects(rects[j])) continue;
        rects[i] |= rects[j];
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  return rects;
}

// Bounds the part of an operation that later opaque pictures leave visible; empty when they hide
// it completely.
QRect PartialRedrawCanvas::shownRect(std::size_t index) const {
  const FrameList& list = lists_[current_];
  const QRect& area = list.footprints[index].area;
  // The clear and the smoothing reach everything after them.
  if (!std::holds_alternative<SpriteOp>(list.ops.ops()[index]) &&
      !std::holds_alternative<SectorOp>(list.ops.ops()[index])) {
    // Texts, boxes and rectangles keep their full area as well, which at worst draws them beneath
    // a picture that then covers them.
    return area;
  }
  QRegion seen(area);
  for (std::size_t later = index + 1; later < list.footprints.size() && !seen.isEmpty(); ++later) {
    // Unlike in changedRects, changed covers count too, since only what this frame's list shows
    // matters here.
    const QRegion& cover = list.footprints[later].opaque;
    if (cover.boundingRect().intersects(seen.boundingRect())) seen -= cover;
  }
  // The bounding rectangle may take in hidden pixels but leaves out no visible one.
  return seen.boundingRect();
}

// Drops the kept visible rectangles that a changed cover may have made wrong; redraw works them
// out again when it needs them.
void PartialRedrawCanvas::forgetStaleShownRects() {
  std::vector<Footprint>& now = frame().footprints;
  const std::vector<Footprint>& before = last().footprints;
  // A changed operation with an opaque part, in either list, may now hide or
  // show what lies under it, drawn before it.
  for (std::size_t cover = 0; cover < std::max(now.size(), before.size()); ++cover) {
    if (cover < now.size() && now[cover].unchanged) continue;
    QRect reach;
    // The cover's old and new extents both count: leaving a place uncovers what lies there, and
    // arriving hides it.
    if (cover < now.size()) reach |= now[cover].opaque.boundingRect();
    if (cover < before.size()) reach |= before[cover].opaque.boundingRect();
    if (reach.isEmpty()) continue;
    // The cover may exist only in the last, longer list, so its index is held to this list's size.
    for (std::size_t k = 0; k < std::min(cover, now.size()); ++k) {
      if (now[k].shown && now[k].area.intersects(reach)) now[k].shown.reset();
    }
  }
}

// Replays the list in order within one rectangle. The clear, listed first and reaching every
// pixel, wipes the old content there, so translucent operations blend over a fresh ground and not
// over themselves.
void PartialRedrawCanvas::redraw(const QRect& area) {
  FrameList& list = frame();
  const Redrawer redrawer{target_};
  target_.setDrawArea(area);
  for (std::size_t k = 0; k < list.footprints.size(); ++k) {
    Footprint& footprint = list.footprints[k];
    if (!area.intersects(footprint.area)) continue;
    // Worked out only when a changed rectangle meets the operation, then kept for the frame's
    // other rectangles and, through place(), for later frames.
    if (!footprint.shown) footprint.shown = shownRect(k);
    if (area.intersects(*footprint.shown)) std::visit(redrawer, list.ops.ops()[k]);
  }
}

}  // namespace mfi
