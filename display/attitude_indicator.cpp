/*
 * Draws the attitude indicator in layers, moving or turning the tape, bars and aircraft symbol
 * just before painting them. The pitch tape is opaque and taller than the surface, so it has to
 * come first, or it would hide what lies in its columns. The bezel goes over the tape, and the
 * bank labels go over the bezel.
 */
#include "display/attitude_indicator.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "display/conversions.h"
#include "display/motion_table.h"
#include "display/readout.h"
#include "display/text_format.h"

namespace mfi::attitude {
namespace {

// Printed beside the 60 and 30 degree bank ticks of the bezel, left to right in pairs.
constexpr std::array<Label, 4> kBankScaleLabels = {{
    {{TextRenderer::BankScaleLabels, 459, 333}, "60"},
    {{TextRenderer::BankScaleLabels, 333, 333}, "60"},
    {{TextRenderer::BankScaleLabels, 280, 287}, "30"},
    {{TextRenderer::BankScaleLabels, 512, 287}, "30"},
}};

constexpr Colour kBankReadoutColour = ColourFromRgba(0, 0, 0, 255);
// The readout stands on the side the aircraft banks towards.
constexpr ReadoutPlace kBankReadoutRight{TextRenderer::BankAndRpm, 535, 280};
constexpr ReadoutPlace kBankReadoutLeft{TextRenderer::BankAndRpm, 230, 280};

}  // namespace

void DrawPitchTape(AttitudeContext& page) {
  Sprite& tape = page.sprites.ADI_pitch;
  tape.OffsetY = SpriteField(motions::kPitchTape, page.state.Pitch);
  page.canvas.DrawSprite(tape);
}

void DrawDirectorPitchBar(AttitudeContext& page) {
  Sprite& bar = page.sprites.DRP;
  // Only the difference moves the bar: pitch 5 with director pitch 8 gives -3.
  bar.OffsetY = SpriteField(motions::kDirectorPitchBar, page.state.Pitch - page.state.DirectorPitch);
  page.canvas.DrawSprite(bar);
}

void DrawBezel(AttitudeContext& page) { page.canvas.DrawSprite(page.sprites.Main_minus_ADI); }

void DrawBankScaleLabels(AttitudeContext& page) {
  for (const Label& label : kBankScaleLabels) DrawLabel(page.canvas, label);
}

void DrawBankReadout(AttitudeContext& page) {
  // Engine RPM uses this renderer too, and it keeps its last colour, so black is set on each call;
  // both places share it.
  page.canvas.SetTextColour(kBankReadoutRight.renderer, kBankReadoutColour);
  const double bank = page.state.Bank;
  const std::string text = IntegerText(TruncateToInt64(std::fabs(bank)));
  // The side replaces the sign: bank -32.7 prints 32 on the left, while 0 counts as right.
  DrawReadout(page.canvas, bank >= 0 ? kBankReadoutRight : kBankReadoutLeft, text);
}

void DrawDirectorBankBar(AttitudeContext& page) {
  Sprite& bar = page.sprites.DRB;
  // Measured from the aircraft's own bank: director bank 20 at bank 5 gives 15.
  bar.Angle = SpriteField(motions::kDirectorBankBar, page.state.DirectorBank - page.state.Bank);
  page.canvas.DrawSprite(bar);
}

void DrawAircraftSymbol(AttitudeContext& page) {
  Sprite& symbol = page.sprites.Plane;
  symbol.Angle = SpriteField(motions::kAircraftSymbol, page.state.Bank);
  page.canvas.DrawSprite(symbol);
}

}  // namespace mfi::attitude
