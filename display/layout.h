#pragma once
// Where the flight page's drawn shapes stand on the 1024 x 650 surface: the
// bars, sectors and lamps that are no sprite. The artwork generator lines
// its pictures up with these; the readouts' places are with each instrument.

#include <array>

namespace mfi::layout {

// Columns x1..x2 and rows y1..y2, inclusive.
struct Block {
  int x1;
  int y1;
  int x2;
  int y2;
};

// Columns x1..x2, inclusive.
struct Columns {
  int x1;
  int x2;
};

// A filled rectangle: left, top, width, height.
struct Bar {
  double x;
  double y;
  double width;
  double height;
};

// --- Navigation -------------------------------------------------------------
// The course bar stands at the course bar motion's left edge; the
// glide-slope bar lies at the glide-slope motion's top edge.
inline constexpr double kCourseBarCentreX = 399.66667;
inline constexpr Bar kCourseBar{0, 417, 4, 100};  // x from the motion
inline constexpr double kGlideslopeBarCentreY = 464;
inline constexpr Bar kGlideslopeBar{355, 0, 100, 4};  // y from the motion

// --- Engines ----------------------------------------------------------------
// Temperature sectors: centres, radius and the fixed end angles (degrees).
inline constexpr double kLeftSectorCentreX = 550;
inline constexpr double kRightSectorCentreX = 1120;
inline constexpr double kSectorCentreY = 188;
inline constexpr double kSectorRadius = 300;
inline constexpr double kLeftSectorEndAngle = 60;
inline constexpr double kRightSectorEndAngle = 135;

// --- Flaps, airbrake, gear --------------------------------------------------
// The flap bars grow downward from their top row, the airbrake bar upward
// from its bottom row; its top row is at least kAirbrakeBarTop.
inline constexpr int kFlapBarTop = 499;
inline constexpr std::array<Columns, 2> kFlapBars{{{749, 785}, {884, 920}}};  // left, right
inline constexpr int kAirbrakeBarTop = 415;
inline constexpr int kAirbrakeBarBottom = 430;
inline constexpr Columns kAirbrakeBar{826, 845};
inline constexpr std::array<Block, 3> kGearLamps{{{829, 515, 840, 535}, {799, 548, 810, 568}, {860, 548, 871, 568}}};

}  // namespace mfi::layout
