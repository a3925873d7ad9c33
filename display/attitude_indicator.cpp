#include "display/attitude_indicator.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "display/calibration.h"
#include "display/conversions.h"
#include "display/text_format.h"

namespace mfi::attitude {
namespace {

struct Label {
  std::string_view text;
  int x;
  int y;
};

// Printed beside the 60 and 30 degree bank ticks of the bezel, left to right in pairs.
constexpr std::array<Label, 4> kBankScaleLabels = {{
    {"60", 459, 333},
    {"60", 333, 333},
    {"30", 280, 287},
    {"30", 512, 287},
}};

constexpr Colour kBankReadoutColour = ColourFromRgba(0, 0, 0, 255);
// The readout stands on the side the aircraft banks towards.
constexpr int kBankReadoutRightX = 535;
constexpr int kBankReadoutLeftX = 230;
constexpr int kBankReadoutY = 280;

}  // namespace

void DrawPitchTape(PageContext& page) {
  Sprite& tape = page.sprites.ADI_pitch;
  tape.OffsetY = Single(calibration::kPitchTapeOffset(page.state.Pitch));
  page.canvas.DrawSprite(tape);
}

void DrawDirectorPitchBar(PageContext& page) {
  Sprite& bar = page.sprites.DRP;
  bar.OffsetY = Single((page.state.Pitch - page.state.DirectorPitch) * calibration::kDirectorPitchGain +
                       calibration::kDirectorPitchOffset);
  if (bar.OffsetY < calibration::kDirectorPitchOffsetMin) bar.OffsetY = Single(calibration::kDirectorPitchOffsetMin);
  if (bar.OffsetY > calibration::kDirectorPitchOffsetMax) bar.OffsetY = Single(calibration::kDirectorPitchOffsetMax);
  page.canvas.DrawSprite(bar);
}

void DrawBezel(PageContext& page) { page.canvas.DrawSprite(page.sprites.Main_minus_ADI); }

void DrawBankScaleLabels(PageContext& page) {
  for (const Label& label : kBankScaleLabels) {
    page.canvas.DrawText(TextRenderer::BankScaleLabels, label.x, label.y, label.text);
  }
}

void DrawBankReadout(PageContext& page) {
  page.canvas.SetTextColour(TextRenderer::BankAndRpm, kBankReadoutColour);
  const double bank = page.state.Bank;
  const std::string text = IntegerText(TruncateToInt64(std::fabs(bank)));
  const int x = bank >= 0 ? kBankReadoutRightX : kBankReadoutLeftX;
  page.canvas.DrawText(TextRenderer::BankAndRpm, x, kBankReadoutY, text);
}

void DrawDirectorBankBar(PageContext& page) {
  Sprite& bar = page.sprites.DRB;
  bar.Angle = Single(page.state.DirectorBank - page.state.Bank);
  if (bar.Angle > calibration::kDirectorBankAngleMax) bar.Angle = Single(calibration::kDirectorBankAngleMax);
  if (bar.Angle < calibration::kDirectorBankAngleMin) bar.Angle = Single(calibration::kDirectorBankAngleMin);
  page.canvas.DrawSprite(bar);
}

void DrawAircraftSymbol(PageContext& page) {
  Sprite& symbol = page.sprites.Plane;
  symbol.Angle = Single(page.state.Bank);
  page.canvas.DrawSprite(symbol);
}

}  // namespace mfi::attitude
