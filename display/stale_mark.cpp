#include "display/stale_mark.h"

#include <cstdint>
#include <string_view>

namespace mfi {
namespace {

// The mark over a page whose telemetry has stopped: a red band across the
// attitude indicator, in the readouts' bold face, white on red.
constexpr int kMarkLeft = 261;
constexpr int kMarkTop = 150;
constexpr int kMarkRight = 541;
constexpr int kMarkBottom = 190;
constexpr int kMarkTextX = 330;
constexpr int kMarkTextY = 158;
constexpr std::uint8_t kMarkRed = 200;
// Recoloured before its every use in a frame: the mark's colour never carries over.
constexpr TextRenderer kMarkRenderer = TextRenderer::BankAndRpm;
constexpr std::string_view kMarkText = "НЕТ ДАННЫХ";

}  // namespace

void DrawStaleMark(Canvas& canvas) {
  canvas.DrawBox(kMarkLeft, kMarkTop, kMarkRight, kMarkBottom, 1, 2, kMarkRed, 0, 0);
  canvas.SetTextColour(kMarkRenderer, ColourFromRgba(255, 255, 255, 255));
  canvas.DrawText(kMarkRenderer, kMarkTextX, kMarkTextY, kMarkText);
}

}  // namespace mfi
