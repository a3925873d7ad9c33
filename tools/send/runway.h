#pragma once
// Where a runway is and what its instrument landing system tells an aircraft:
// the localizer and glide-slope deviations, and the inverse, the offsets that
// give a wanted deviation (used to fly the approach).

namespace mfi::send {

struct Runway {
  double east = 0;  // threshold, metres
  double north = 0;
  double heading = 0;  // landing direction, degrees clockwise from north
};

// A point in the runway's frame: metres past the threshold along the landing
// direction (negative on the approach), and metres to the right of the centreline.
struct RunwayOffset {
  double along = 0;
  double right = 0;
};

RunwayOffset offsetFrom(const Runway& runway, double east, double north);
// The point at this offset, as east and north.
void pointAt(const Runway& runway, const RunwayOffset& offset, double& east, double& north);

// Angle from the first point to the second, degrees clockwise from north, 0..360.
double bearing(double fromEast, double fromNorth, double toEast, double toNorth);

// Deviations as the bars show them, 1 being full scale: the course bar
// positive when the centreline lies to the right, the glide-slope bar positive
// when the glide path lies above.
double courseDeviation(const RunwayOffset& offset);
double glideslopeDeviation(const RunwayOffset& offset, double altitude);

// How high the aircraft must be, `along` the approach, for the glide-slope bar to show this deviation.
double heightFor(double glideslopeDeviation, double along);

// The glide path's slope, degrees.
inline constexpr double kGlideslopeAngle = 4;
// Touchdown aim point past the threshold, metres.
inline constexpr double kAimPointDistance = 300;

}  // namespace mfi::send
