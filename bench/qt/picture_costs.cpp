// Where a recorded flight's frames spend their drawing, picture by picture.
// The flight is drawn as the display draws it (each frame's list drawn where
// it changed on the QPainter surface with the real artwork, then the
// comparison that finds the changed tiles), 30 frames a second, each frame
// showing every line that had arrived by its start. Every drawing the
// surface is asked for goes through a function of its own for each picture,
// and one for each kind
// of shape and for the texts, so that callgrind's inclusive count of that
// function is what the picture cost (bench/programs/picture_instructions.sh
// reads them). Prints the frames counted, the pixels a frame drew and changed
// on average, and one "slot N NAME CALLS" line for each function that was
// called, CALLS counted over the frames counted.
//
//   picture_costs LOG [FROM_SECOND TO_SECOND]   the whole flight, or that stretch of it

#include <QGuiApplication>

#include <array>
#include <memory>
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/artwork_directories.h"
#include "app/changed_area.h"
#include "display/artwork_catalogue.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "display/qt/list_renderer.h"
#include "telemetry/telemetry_parser.h"
#include "tools/send/arrival_log.h"

namespace mfi::bench {
namespace {

constexpr double kFramesPerSecond = 30;
constexpr std::size_t kPictures = kArtworkCatalogue.size();

class AttributedPainter;
using DrawPicture = void (*)(AttributedPainter&, const SpritePlacement&);

// The QPainter surface, each of its drawings reached through a function of its own.
class AttributedPainter : public SurfacePainter {
 public:
  void drawSprite(const SpritePlacement& placement) override;
  void drawText(TextStyle& style, Colour colour, int x, int y, std::string_view text) override {
    drawTexts(style, colour, x, y, text);
  }
  void drawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r, std::uint8_t g,
               std::uint8_t b) override {
    drawBoxes(x1, y1, x2, y2, filled, thickness, r, g, b);
  }
  void fillRect(const QRect& pixels, Colour colour) override { fillRects(pixels, colour); }
  void fillSector(const QPolygonF& outline, Colour colour) override { fillSectors(outline, colour); }

  // Calls by slot: the pictures in catalogue order, then texts, boxes, rectangles, sectors.
  std::array<long, kPictures + 4> calls{};

  void drawPictureAsIs(const SpritePlacement& placement) { SurfacePainter::drawSprite(placement); }

 private:
  [[gnu::noinline]] void drawTexts(TextStyle& style, Colour colour, int x, int y, std::string_view text) {
    ++calls[kPictures];
    SurfacePainter::drawText(style, colour, x, y, text);
  }
  [[gnu::noinline]] void drawBoxes(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r,
                                   std::uint8_t g, std::uint8_t b) {
    ++calls[kPictures + 1];
    SurfacePainter::drawBox(x1, y1, x2, y2, filled, thickness, r, g, b);
  }
  [[gnu::noinline]] void fillRects(const QRect& pixels, Colour colour) {
    ++calls[kPictures + 2];
    SurfacePainter::fillRect(pixels, colour);
  }
  [[gnu::noinline]] void fillSectors(const QPolygonF& outline, Colour colour) {
    ++calls[kPictures + 3];
    SurfacePainter::fillSector(outline, colour);
  }
};

// One function a picture: callgrind names it with its number.
template <std::size_t kPicture>
[[gnu::noinline]] void drawPicture(AttributedPainter& painter, const SpritePlacement& placement) {
  ++painter.calls[kPicture];
  painter.drawPictureAsIs(placement);
}

template <std::size_t... kPicture>
constexpr std::array<DrawPicture, kPictures> pictureFunctions(std::index_sequence<kPicture...>) {
  return {&drawPicture<kPicture>...};
}
constexpr std::array<DrawPicture, kPictures> kDrawPicture = pictureFunctions(std::make_index_sequence<kPictures>());

void AttributedPainter::drawSprite(const SpritePlacement& placement) {
  const auto slot = static_cast<std::size_t>(placement.picture->entry - kArtworkCatalogue.data());
  kDrawPicture.at(slot)(*this, placement);
}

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
  explicit FlightDrawing(const std::string& log)
      : arrivals_(send::readLog(log)), renderer_(DefaultArtworkDirectories(), attributed()) {
    renderer_.openSurface();
    renderer_.loadArtwork();
    sprites_.emplace(StartFlightPage(canvas_));
    renderer_.setFonts(canvas_.Fonts());
    state_.setStartValues();
  }

  bool ended() const { return next_ >= arrivals_.size(); }
  double seconds() const { return frame_ / kFramesPerSecond; }

  // The next frame, with every line that had arrived by its start.
  void drawFrame() {
    while (next_ < arrivals_.size() && arrivals_[next_].milliseconds <= seconds() * 1000) {
      Parse(arrivals_[next_++].text, state_);
    }
    PageContext page{state_, canvas_, *sprites_};
    const DrawList& list = DrawFrame(page, kFlightPage);
    const QRegion drawn = renderer_.drawChanges(list);
    const QRegion changed = list.error() ? QRegion() : TakeChangedTiles(shown_, renderer_.surface(), drawn);
    drawnPixels += pixelsOf(drawn);
    changedPixels += pixelsOf(changed);
    ++frame_;
  }

  double drawnPixels = 0;
  double changedPixels = 0;

  AttributedPainter& painter() { return *painter_; }

 private:
  std::unique_ptr<SurfacePainter> attributed() {
    auto painter = std::make_unique<AttributedPainter>();
    painter_ = painter.get();
    return painter;
  }

  std::vector<send::Arrival> arrivals_;
  AttributedPainter* painter_ = nullptr;
  Canvas canvas_;
  ListRenderer renderer_;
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
  flight.painter().calls.fill(0);
  flight.drawnPixels = flight.changedPixels = 0;
  const int counted = drawCountedFrames(flight, to);
  std::printf("frames %d\n", counted);
  std::printf("drawn_pixels %.0f px\n", flight.drawnPixels / counted);
  std::printf("changed_pixels %.0f px\n", flight.changedPixels / counted);
  const std::array<std::string_view, 4> shapes = {"texts", "boxes", "rectangles", "sectors"};
  const auto& calls = flight.painter().calls;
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
