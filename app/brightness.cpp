#include "app/brightness.h"

#include <algorithm>
#include <cmath>

namespace mfi {
namespace {

constexpr int kOpaqueAlpha = 255;

int Held(int percent) { return std::clamp(percent, kDimmestPercent, kBrightestPercent); }

}  // namespace

int BrighterPercent(int percent) { return Held(percent + kBrightnessStepPercent); }
int DimmerPercent(int percent) { return Held(percent - kBrightnessStepPercent); }

int DimmingAlpha(int percent) {
  // Black at alpha a leaves each channel at (255 - a) / 255 of itself.
  const double darkened = kOpaqueAlpha * (kBrightestPercent - Held(percent)) / double{kBrightestPercent};
  return static_cast<int>(std::lround(darkened));
}

}  // namespace mfi
