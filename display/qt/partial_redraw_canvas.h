#pragma once
// A canvas that draws only what changed from one frame to the next. It lists
// a frame's operations instead of drawing them; at the frame's end it
// compares the list with that of the last frame that ended, operation by
// operation, and has the QPainter canvas redraw only where the two pictures
// can differ: the places, old and new, of the operations that differ (for a
// sector that only moved one edge, the wedge that edge swept), less what an
// unchanged opaque picture drawn after them hides. There it clears
// and draws again, in order, every operation that touches them, so the
// surface is the same, pixel for pixel, as after drawing the whole frame.
// A frame that lists what the last one listed draws nothing, and the QPainter
// canvas then has no drawn area to give.
//
// An error raised by an operation is raised by that operation, as the
// QPainter canvas would raise it, and the frame then has drawn nothing: the
// next one is compared with the last frame that ended.

#include <QRect>
#include <QRegion>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "display/canvas.h"
#include "display/qt/qpainter_canvas.h"
#include "display/recording_canvas.h"

namespace mfi {

class PartialRedrawCanvas : public Canvas {
 public:
  // Draws on `target`, whose surface only this canvas may draw on from now
  // on; every frame starts with ClearFrame.
  explicit PartialRedrawCanvas(QPainterCanvas& target);

  void LoadArtwork() override;
  const ArtworkImage* FindImage(std::string_view name) const override;

  void ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) override;
  void BeginFrame() override;
  void SetSmoothing(bool on) override;
  void EndFrame() override;
  void DrawSprite(const Sprite& sprite) override;
  void SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) override;
  void SetTextColour(TextRenderer renderer, Colour colour) override;
  void DrawText(TextRenderer renderer, int x, int y, std::string_view text) override;
  void DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r, std::uint8_t g,
               std::uint8_t b) override;
  void FillRect(Colour colour, double x, double y, double width, double height) override;
  void FillSector(Colour colour, int closed, double centreX, double centreY, double radius, double startAngle,
                  double endAngle) override;

 private:
  // Where a listed operation draws.
  struct Footprint {
    QRect area;
    QRegion opaque;
    bool drawnWhole = false;
    bool unchanged = false;  // equal to the last frame's operation in its place
    // Where it can still be seen once the frame is drawn (shownRect), once
    // known; kept from frame to frame while neither it nor any opaque
    // picture drawn after it changes.
    std::optional<QRect> shown;
  };
  // A frame's operations and where each draws.
  struct FrameList {
    RecordingCanvas ops;
    std::vector<Footprint> footprints;
  };

  FrameList& frame() { return lists_[current_]; }
  const FrameList& last() const { return lists_[1 - current_]; }
  // Takes the footprint of the operation just listed: the last frame's when
  // the operation is the same, otherwise from the target (which raises what
  // drawing it would raise).
  void place();
  Footprint footprintOf(const RecordedOp& op) const;
  // Where this frame's picture can differ from the last: rectangles apart
  // from one another, each holding whole every picture drawn whole that it
  // meets.
  std::vector<QRect> changedRects() const;
  // Where a listed picture or sector can still be seen once the frame is
  // drawn: its area less what the opaque pictures drawn after it cover.
  QRect shownRect(std::size_t index) const;
  // Forgets the shownRect kept for each operation that a changed opaque
  // picture drawn after it may now hide or show.
  void forgetStaleShownRects();
  // Draws, in order, every listed operation seen in `area`, clipped to it.
  void redraw(const QRect& area);

  QPainterCanvas& target_;
  std::array<FrameList, 2> lists_;
  int current_ = 0;
  bool listing_ = false;      // between BeginFrame and EndFrame, with a surface
  bool lastDrawn_ = false;    // the surface shows the last list
  bool wholeChange_ = false;  // the clear colour or the smoothing changed
};

}  // namespace mfi
