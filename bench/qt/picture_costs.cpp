// Where a recorded flight's frames spend their drawing, picture by picture.
// The flight is drawn as the display draws it (the partial redraw canvas on
// the QPainter canvas with the real artwork, then the comparison that finds
// the changed tiles), 30 frames a second, each frame showing every line that
// had arrived by its start. Every drawing the QPainter canvas is asked for
// goes through a function of its own for each picture, and one for each kind
// of shape and for the texts, so that callgrind's inclusive count of that
// function is what the picture cost (bench/programs/picture_instructions.sh
// reads them). Prints the frames counted, the pixels a frame drew and changed
// on average, and one "slot N NAME CALLS" line for each function that was
// called, CALLS counted over the frames counted.
//
//   picture_costs LOG [FROM_SECOND TO_SECOND]   the whole flight, or that stretch of it

#include <QGuiApplication>

#include <array>
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/changed_area.h"
#include "display/artwork_catalogue.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "display/qt/partial_redraw_canvas.h"
#include "display/qt/qpainter_canvas.h"
#include "telemetry/telemetry_parser.h"
#include "tools/send/arrival_log.h"

namespace mfi::bench {
namespace {

constexpr double kFramesPerSecond = 30;
constexpr std::size_t kPictures = kArtworkCatalogue.size();

class AttributedCanvas;
using DrawPicture = void (*)(AttributedCanvas&, const Sprite&);

// The QPainter canvas, each of its drawings reached through a function of its own.
class AttributedCanvas : public QPainterCanvas {
 public:
  AttributedCanvas() : QPainterCanvas(DefaultArtworkDirectories()) {}

  void DrawSprite(const Sprite& sprite) override;
  void DrawText(TextRenderer renderer, int x, int y, std::string_view text) override { drawTexts(renderer, x, y, text); }
  void DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r, std::uint8_t g,
               std::uint8_t b) override {
    drawBoxes(x1, y1, x2, y2, filled, thickness, r, g, b);
  }
  void FillRect(Colour colour, double x, double y, double width, double height) override {
    fillRects(colour, x, y, width, height);
  }
  void FillSector(Colour colour, int closed, double centreX, double centreY, double radius, double startAngle,
                  double endAngle) override {
    fillSectors(colour, closed, centreX, centreY, radius, startAngle, endAngle);
  }

  // Calls by slot: the pictures in catalogue order, then texts, boxes, rectangles, sectors.
  std::array<long, kPictures + 4> calls{};

  void drawPictureAsIs(const Sprite& sprite) { QPainterCanvas::DrawSprite(sprite); }

 private:
  [[gnu::noinline]] void drawTexts(TextRenderer renderer, int x, int y, std::string_view text) {
    ++calls[kPictures];
    QPainterCanvas::DrawText(renderer, x, y, text);
  }
  [[gnu::noinline]] void drawBoxes(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r,
                                   std::uint8_t g, std::uint8_t b) {
    ++calls[kPictures + 1];
    QPainterCanvas::DrawBox(x1, y1, x2, y2, filled, thickness, r, g, b);
  }
  [[gnu::noinline]] void fillRects(Colour colour, double x, double y, double width, double height) {
    ++calls[kPictures + 2];
    QPainterCanvas::FillRect(colour, x, y, width, height);
  }
  [[gnu::noinline]] void fillSectors(Colour colour, int closed, double centreX, double centreY, double radius,
                                     double startAngle, double endAngle) {
    ++calls[kPictures + 3];
    QPainterCanvas::FillSector(colour, closed, centreX, centreY, radius, startAngle, endAngle);
  }
};

// One function a picture: callgrind names it with its number.
template <std::size_t kPicture>
[[gnu::noinline]] void drawPicture(AttributedCanvas& canvas, const Sprite& sprite) {
  ++canvas.calls[kPicture];
  canvas.drawPictureAsIs(sprite);
}

template <std::size_t... kPicture>
constexpr std::array<DrawPicture, kPictures> pictureFunctions(std::index_sequence<kPicture...>) {
  return {&drawPicture<kPicture>...};
}
constexpr std::array<DrawPicture, kPictures> kDrawPicture = pictureFunctions(std::make_index_sequence<kPictures>());

std::size_t slotOf(const ArtworkImage* image) {
  for (std::size_t n = 0; n < kPictures; ++n) {
    if (image != nullptr && kArtworkCatalogue[n].name == image->Name) return n;
  }
  throw std::runtime_error("a picture not in the catalogue");
}

void AttributedCanvas::DrawSprite(const Sprite& sprite) { kDrawPicture[slotOf(sprite.Image)](*this, sprite); }

std::optional<double> secondsOf(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

double pixelsOf(const QRegion& region) {
  double pixels = 0;
  for (const QRect& rect : region) pixels += static_cast<double>(rect.width()) * rect.height();
  return pixels;
}

// A recorded flight drawn as the display draws it, 30 frames a second.
class FlightDrawing {
 public:
  explicit FlightDrawing(const std::string& log) : arrivals_(send::readLog(log)), changesOnly_(surface_) {
    surface_.OpenSurface();
    sprites_.emplace(StartFlightPage(changesOnly_));
    state_.setStartValues();
  }

  bool ended() const { return next_ >= arrivals_.size(); }
  double seconds() const { return frame_ / kFramesPerSecond; }

  // The next frame, with every line that had arrived by its start.
  void drawFrame() {
    while (next_ < arrivals_.size() && arrivals_[next_].milliseconds <= seconds() * 1000) {
      Parse(arrivals_[next_++].text, state_);
    }
    PageContext page{state_, changesOnly_, *sprites_};
    const Frame frame = DrawFrame(page, kFlightPage);
    const QRegion drawn = surface_.takeDrawnArea();
    const QRegion changed = frame.error ? QRegion() : TakeChangedTiles(shown_, surface_.surface(), drawn);
    drawnPixels += pixelsOf(drawn);
    changedPixels += pixelsOf(changed);
    ++frame_;
  }

  double drawnPixels = 0;
  double changedPixels = 0;

  AttributedCanvas& surface() { return surface_; }

 private:
  std::vector<send::Arrival> arrivals_;
  AttributedCanvas surface_;
  PartialRedrawCanvas changesOnly_;
  std::optional<FlightPageSprites> sprites_;
  FlightState state_;
  QImage shown_;
  std::size_t next_ = 0;
  int frame_ = 0;
};

// The frames counted: bench/programs/picture_instructions.sh has callgrind
// count only within this function.
[[gnu::noinline]] int drawCountedFrames(FlightDrawing& flight, double to) {
  int counted = 0;
  for (; flight.seconds() <= to && !flight.ended(); ++counted) flight.drawFrame();
  return counted;
}

int run(const std::string& log, double from, double to) {
  FlightDrawing flight(log);
  while (flight.seconds() < from && !flight.ended()) flight.drawFrame();
  flight.surface().calls.fill(0);
  flight.drawnPixels = flight.changedPixels = 0;
  const int counted = drawCountedFrames(flight, to);
  std::printf("frames %d\n", counted);
  std::printf("drawn_pixels %.0f px\n", flight.drawnPixels / counted);
  std::printf("changed_pixels %.0f px\n", flight.changedPixels / counted);
  const std::array<std::string_view, 4> shapes = {"texts", "boxes", "rectangles", "sectors"};
  const auto& calls = flight.surface().calls;
  for (std::size_t n = 0; n < calls.size(); ++n) {
    if (calls[n] == 0) continue;
    const std::string_view name = n < kPictures ? kArtworkCatalogue[n].name : shapes[n - kPictures];
    std::printf("slot %zu %.*s %ld\n", n, static_cast<int>(name.size()), name.data(), calls[n]);
  }
  return 0;
}

}  // namespace
}  // namespace mfi::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const std::optional<double> from = argc == 4 ? mfi::bench::secondsOf(argv[2]) : 0.0;
  const std::optional<double> to = argc == 4 ? mfi::bench::secondsOf(argv[3]) : 1e9;
  if ((argc != 2 && argc != 4) || !from || !to || *to < *from) {
    std::fputs("usage: picture_costs LOG [FROM_SECOND TO_SECOND]\n", stderr);
    return 2;
  }
  try {
    return mfi::bench::run(argv[1], *from, *to);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "picture_costs: %s\n", error.what());
    return 1;
  }
}
