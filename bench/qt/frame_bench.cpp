// The cost of drawing one flight-page frame on the QImage surface, beside a
// floor measured in the same run: copying with memcpy as many pixels as the
// frame's pictures and shapes cover. Times are the process's CPU time, all of
// its threads included, so that other processes on the machine do not count
// and work handed to Qt's thread pool does.
//
// Until the instruments exist the frame is written out here in their draw
// order, with the real sprite table and typical angles and offsets; pictures
// missing from the artwork directories are drawn as placeholders.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "display/display_setup.h"
#include "display/qt/qpainter_canvas.h"

namespace mfi {
namespace {

constexpr int kFrames = 400;
constexpr Colour kBlack = ColourFromRgba(0, 0, 0, 255);
constexpr Colour kGreen = ColourFromRgba(0, 255, 0, 255);
constexpr double kSectorRadius = 300;

double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Pose {
  Sprite FlightPageSprites::*sprite;
  float angle;
  float offsetY;
};

// Mid-flight values: a gentle right turn in a climb.
constexpr Pose kPoses[] = {
    {&FlightPageSprites::ADI_pitch, 0, -560.4f},  {&FlightPageSprites::DRP, 0, 40.2f},
    {&FlightPageSprites::DRB, 12.5f, 0},          {&FlightPageSprites::Plane, 15, 0},
    {&FlightPageSprites::G_meter_arrow, 0, 131},  {&FlightPageSprites::Vertical_speed_arrow, -62, 0},
    {&FlightPageSprites::Speed_arrow, 143, 0},    {&FlightPageSprites::AOA_arrow, 6.5f, 0},
    {&FlightPageSprites::Alt_KM, 112, 0},         {&FlightPageSprites::Alt_M, 251, 0},
    {&FlightPageSprites::HSI_compass, -147, 0},   {&FlightPageSprites::ADF, 63, 0},
    {&FlightPageSprites::RMI, -18, 0},            {&FlightPageSprites::Ball, 2.4f, 0},
    {&FlightPageSprites::Engine_Left_Arrow, 34, 0}, {&FlightPageSprites::Engine_Right_Arrow, -33, 0},
};
constexpr float kMachTapeX = -171.3f;

struct TextItem {
  TextRenderer renderer;
  int x, y;
  const char* text;
};

struct BoxItem {
  int x1, y1, x2, y2, filled, thickness;
  Colour colour;
};

struct SectorItem {
  double centreX, centreY, startAngle, endAngle;
};

struct RectItem {
  double x, y, width, height;
};

// Pixel heights of OmegaFont1..OmegaFont9 (points x 96 / 72), for the floor.
constexpr int kTextPixels[kTextRendererCount] = {13, 21, 23, 21, 17, 16, 27, 13, 21};

constexpr SectorItem kSectors[] = {{550, 188, 21.6, 60}, {1120, 188, 158.3, 135}};
constexpr RectItem kRects[] = {{410.8, 417, 4, 100}, {355, 455.2, 100, 4}};
constexpr BoxItem kBoxes[] = {
    {85, 326, 135, 345, 0, 2, kBlack},   {655, 326, 715, 345, 0, 2, kBlack},  {540, 426, 574, 445, 0, 2, kBlack},
    {765, 115, 800, 137, 0, 2, kBlack},  {855, 115, 890, 137, 0, 2, kBlack},  {712, 230, 760, 257, 0, -2, kBlack},
    {892, 230, 940, 257, 0, -2, kBlack}, {749, 499, 785, 505, 1, 0, kGreen},  {884, 499, 920, 505, 1, 0, kGreen},
    {826, 420, 845, 430, 1, 0, kGreen},
};

// Colour set just before a text, where the frame sets one.
struct ColouredText {
  TextItem item;
  bool recolour;
  Colour colour;
};

void drawText(Canvas& canvas, const ColouredText& text) {
  if (text.recolour) canvas.SetTextColour(text.item.renderer, text.colour);
  canvas.DrawText(text.item.renderer, text.item.x, text.item.y, text.item.text);
}

constexpr ColouredText kBankTexts[] = {
    {{TextRenderer::OmegaFont1, 459, 333, "60"}, false, 0},
    {{TextRenderer::OmegaFont1, 333, 333, "60"}, false, 0},
    {{TextRenderer::OmegaFont1, 280, 287, "30"}, false, 0},
    {{TextRenderer::OmegaFont1, 512, 287, "30"}, false, 0},
    {{TextRenderer::OmegaFont9, 535, 280, "15"}, true, kBlack},
};
constexpr ColouredText kLoadTexts[] = {
    {{TextRenderer::OmegaFont3, 83, 211, "1."}, false, 0},
    {{TextRenderer::OmegaFont5, 103, 217, "3"}, true, ColourFromRgba(50, 60, 50, 255)},
};
constexpr ColouredText kSpeedTexts[] = {
    {{TextRenderer::OmegaFont2, 630, 120, "12"}, false, 0},
};
constexpr ColouredText kAirTexts[] = {
    {{TextRenderer::OmegaFont4, 87, 325, "742"}, false, 0},
    {{TextRenderer::OmegaFont2, 100, 535, "815и"}, false, 0},
    {{TextRenderer::OmegaFont4, 657, 325, "4580"}, false, 0},
    {{TextRenderer::OmegaFont7, 645, 535, "0p"}, false, 0},
};
constexpr ColouredText kMachText[] = {{{TextRenderer::OmegaFont5, 87, 359, "0.68"}, false, 0}};
constexpr ColouredText kAltimeterTexts[] = {
    {{TextRenderer::OmegaFont5, 570, 475, "P760.0"}, false, 0},
    {{TextRenderer::OmegaFont4, 547, 425, "4"}, false, 0},
};
constexpr ColouredText kDistanceText[] = {{{TextRenderer::OmegaFont2, 460, 543, "Д 42.7 км"}, false, 0}};
constexpr ColouredText kEngineTexts[] = {
    {{TextRenderer::OmegaFont9, 769, 115, "88"}, true, kBlack},
    {{TextRenderer::OmegaFont9, 858, 115, "87"}, true, kBlack},
};
constexpr ColouredText kFuelTexts[] = {
    {{TextRenderer::OmegaFont6, 797, 361, "Топливо:"}, false, 0},
    {{TextRenderer::OmegaFont5, 797, 381, "3420 кг"}, false, 0},
};
constexpr ColouredText kTemperatureTexts[] = {
    {{TextRenderer::OmegaFont4, 748, 209, "T"}, false, 0},
    {{TextRenderer::OmegaFont4, 893, 209, "T"}, false, 0},
    {{TextRenderer::OmegaFont4, 720, 235, "512"}, false, 0},
    {{TextRenderer::OmegaFont4, 900, 235, "508"}, false, 0},
};

template <std::size_t N>
void drawTexts(Canvas& canvas, const ColouredText (&texts)[N]) {
  for (const ColouredText& text : texts) drawText(canvas, text);
}

void drawBox(Canvas& canvas, const BoxItem& box) {
  canvas.DrawBox(box.x1, box.y1, box.x2, box.y2, box.filled, box.thickness, static_cast<std::uint8_t>(box.colour >> 16),
                 static_cast<std::uint8_t>(box.colour >> 8), static_cast<std::uint8_t>(box.colour));
}

// One frame in the flight page's draw order: 27 sprites, 24 texts, 10 boxes,
// 2 rectangles and 2 sectors.
void drawFrame(Canvas& canvas, const FlightPageSprites& s) {
  canvas.ClearFrame(255, 255, 255, 255);
  canvas.BeginFrame();
  canvas.SetSmoothing(true);
  canvas.DrawSprite(s.ADI_pitch);
  canvas.DrawSprite(s.Mach_meter);
  canvas.DrawSprite(s.DRP);
  for (const SectorItem& sector : kSectors) {
    canvas.FillSector(kGreen, 1, sector.centreX, sector.centreY, kSectorRadius, sector.startAngle, sector.endAngle);
  }
  canvas.DrawSprite(s.Main_minus_ADI);
  drawTexts(canvas, kBankTexts);
  canvas.DrawSprite(s.G_meter);
  canvas.DrawSprite(s.G_meter_arrow);
  drawTexts(canvas, kLoadTexts);
  canvas.DrawSprite(s.DRB);
  canvas.DrawSprite(s.Plane);
  canvas.DrawSprite(s.Vertical_speed);
  canvas.DrawSprite(s.Vertical_speed_arrow);
  drawTexts(canvas, kSpeedTexts);
  canvas.DrawSprite(s.Speed);
  canvas.DrawSprite(s.Speed_arrow);
  drawTexts(canvas, kAirTexts);
  drawBox(canvas, kBoxes[0]);
  drawBox(canvas, kBoxes[1]);
  drawTexts(canvas, kMachText);
  canvas.DrawSprite(s.AOA);
  canvas.DrawSprite(s.AOA_arrow);
  canvas.DrawSprite(s.Alt);
  drawTexts(canvas, kAltimeterTexts);
  drawBox(canvas, kBoxes[2]);
  canvas.DrawSprite(s.Alt_KM);
  canvas.DrawSprite(s.Alt_M);
  canvas.DrawSprite(s.HSI_fon);
  for (const RectItem& rect : kRects) canvas.FillRect(kBlack, rect.x, rect.y, rect.width, rect.height);
  canvas.DrawSprite(s.HSI_compass);
  canvas.DrawSprite(s.ADF);
  canvas.DrawSprite(s.RMI);
  canvas.DrawSprite(s.Slide_ball);
  canvas.DrawSprite(s.Ball);
  drawTexts(canvas, kDistanceText);
  drawTexts(canvas, kEngineTexts);
  drawBox(canvas, kBoxes[3]);
  drawBox(canvas, kBoxes[4]);
  drawTexts(canvas, kFuelTexts);
  canvas.DrawSprite(s.Engine_Fon);
  canvas.DrawSprite(s.Engine_Right_Arrow);
  canvas.DrawSprite(s.Engine_Left_Arrow);
  drawTexts(canvas, kTemperatureTexts);
  drawBox(canvas, kBoxes[5]);
  drawBox(canvas, kBoxes[6]);
  canvas.DrawSprite(s.PPI);
  for (std::size_t i = 7; i < std::size(kBoxes); ++i) drawBox(canvas, kBoxes[i]);
  canvas.EndFrame();
}

// Pixels of the surface a sprite covers: its scaled area, clipped to the
// surface when it is not turned.
double spritePixels(const Sprite& sprite) {
  const double width = sprite.Image->Width * double{sprite.ScaleX};
  const double height = sprite.Image->Height * double{sprite.ScaleY};
  if (sprite.Angle != 0) return width * height;
  const double left = std::round(sprite.X) + sprite.Image->Width * double{sprite.PivotX} * (1 - sprite.ScaleX);
  const double top = std::round(double{sprite.Y} + sprite.OffsetY) +
                     sprite.Image->Height * double{sprite.PivotY} * (1 - sprite.ScaleY);
  const double visibleWidth = std::clamp(left + width, 0.0, double{kSurfaceWidth}) - std::clamp(left, 0.0, double{kSurfaceWidth});
  const double visibleHeight =
      std::clamp(top + height, 0.0, double{kSurfaceHeight}) - std::clamp(top, 0.0, double{kSurfaceHeight});
  return visibleWidth * visibleHeight;
}

template <std::size_t N>
double textPixels(const ColouredText (&texts)[N]) {
  double pixels = 0;
  for (const ColouredText& text : texts) {
    const QString characters = QString::fromUtf8(text.item.text);
    const int size = kTextPixels[static_cast<int>(text.item.renderer) - 1];
    // About 0.55 em a character, 1.15 em a line.
    pixels += characters.size() * 0.55 * size * 1.15 * size;
  }
  return pixels;
}

double boxPixels(const BoxItem& box) {
  const double width = box.x2 - box.x1 + 1;
  const double height = box.y2 - box.y1 + 1;
  const double t = std::abs(box.thickness);
  const double frame = box.thickness > 0 ? (width + 2 * t) * (height + 2 * t) - width * height
                                         : width * height - std::max(0.0, width - 2 * t) * std::max(0.0, height - 2 * t);
  return box.filled == 1 ? std::max(width * height, frame) : frame;
}

double coveredPixels(const FlightPageSprites& sprites) {
  double pixels = 0;
  for (const Sprite* sprite :
       {&sprites.ADI_pitch, &sprites.Mach_meter, &sprites.DRP, &sprites.Main_minus_ADI, &sprites.G_meter,
        &sprites.G_meter_arrow, &sprites.DRB, &sprites.Plane, &sprites.Vertical_speed, &sprites.Vertical_speed_arrow,
        &sprites.Speed, &sprites.Speed_arrow, &sprites.AOA, &sprites.AOA_arrow, &sprites.Alt, &sprites.Alt_KM,
        &sprites.Alt_M, &sprites.HSI_fon, &sprites.HSI_compass, &sprites.ADF, &sprites.RMI, &sprites.Slide_ball,
        &sprites.Ball, &sprites.Engine_Fon, &sprites.Engine_Right_Arrow, &sprites.Engine_Left_Arrow, &sprites.PPI}) {
    pixels += spritePixels(*sprite);
  }
  for (const SectorItem& sector : kSectors) {
    pixels += kSectorRadius * kSectorRadius * std::abs(sector.endAngle - sector.startAngle) * std::numbers::pi / 360;
  }
  for (const RectItem& rect : kRects) pixels += rect.width * rect.height;
  for (const BoxItem& box : kBoxes) pixels += boxPixels(box);
  pixels += textPixels(kBankTexts) + textPixels(kLoadTexts) + textPixels(kSpeedTexts) + textPixels(kAirTexts) +
            textPixels(kMachText) + textPixels(kAltimeterTexts) + textPixels(kDistanceText) +
            textPixels(kEngineTexts) + textPixels(kFuelTexts) + textPixels(kTemperatureTexts);
  return pixels;
}

struct FlightPageScene {
  QPainterCanvas canvas{DefaultArtworkDirectories()};
  FlightPageSprites sprites;
  std::size_t coveredBytes = 0;

  FlightPageScene() {
    canvas.allowPlaceholders(true);
    canvas.OpenSurface();
    canvas.LoadArtwork();
    SetUpTextRenderers(canvas);
    sprites = CreateSprites(canvas);
    for (const Pose& pose : kPoses) {
      (sprites.*pose.sprite).Angle = pose.angle;
      (sprites.*pose.sprite).OffsetY = pose.offsetY;
    }
    sprites.Mach_meter.X = kMachTapeX;
    coveredBytes = static_cast<std::size_t>(coveredPixels(sprites)) * sizeof(std::uint32_t);
  }
};

void frameBenchmark(benchmark::State& state, FlightPageScene& scene) {
  for (auto _ : state) {
    const double start = cpuSeconds();
    drawFrame(scene.canvas, scene.sprites);
    state.SetIterationTime(cpuSeconds() - start);
  }
}

void floorBenchmark(benchmark::State& state, const FlightPageScene& scene) {
  std::vector<unsigned char> from(scene.coveredBytes, 0x5A);
  std::vector<unsigned char> to(scene.coveredBytes);
  for (auto _ : state) {
    const double start = cpuSeconds();
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::ClobberMemory();
    state.SetIterationTime(cpuSeconds() - start);
  }
  state.counters["pixels"] = static_cast<double>(scene.coveredBytes / sizeof(std::uint32_t));
}

double percentile95(const std::vector<double>& values) {
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  return sorted[static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
}

// Prints the frame-to-floor ratio of the medians after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto frame = medians_.find("FlightPageFrame");
    const auto floor = medians_.find("MemcpyFloor");
    if (frame != medians_.end() && floor != medians_.end() && floor->second > 0) {
      std::printf("frame / floor (medians): %.1f\n", frame->second / floor->second);
    }
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace
}  // namespace mfi

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  mfi::FlightPageScene scene;
  for (auto* registered : {benchmark::RegisterBenchmark("FlightPageFrame", mfi::frameBenchmark, std::ref(scene)),
                           benchmark::RegisterBenchmark("MemcpyFloor", mfi::floorBenchmark, std::cref(scene))}) {
    registered->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(1)
        ->Repetitions(mfi::kFrames)
        ->ComputeStatistics("p95", mfi::percentile95)
        ->ReportAggregatesOnly(true);
  }
  mfi::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
