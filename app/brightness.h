#pragma once
// The window's dimmer: the whole picture shown at a percentage of its
// brightness, for a cockpit at night. It darkens what the window shows only;
// the picture the frames draw, and what mfi-render writes, stay as they are.

namespace mfi {

inline constexpr int kDimmestPercent = 10;
inline constexpr int kBrightestPercent = 100;
// What one press of a key or push-button changes.
inline constexpr int kBrightnessStepPercent = 10;

// One step brighter or dimmer, held to kDimmestPercent .. kBrightestPercent.
int BrighterPercent(int percent);
int DimmerPercent(int percent);

// The opacity (0 to 255) of the black laid over the picture to show it at
// `percent` of its brightness.
int DimmingAlpha(int percent);

}  // namespace mfi
