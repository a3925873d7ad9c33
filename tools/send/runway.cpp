#include "tools/send/runway.h"

#include <algorithm>
#include <cmath>

#include "tools/send/angles.h"

namespace mfi::send {
namespace {

// The localizer antenna stands beyond the far end of the runway.
constexpr double kLocalizerDistance = 2800;   // metres past the threshold
constexpr double kLocalizerFullScale = 2.5;   // degrees off the centreline
constexpr double kGlideslopeFullScale = 0.7;  // degrees off the glide path
// Closer than this to its antenna the glide slope reads as from here.
constexpr double kGlideslopeNearest = 150;

double localizerDistance(double along) { return kLocalizerDistance - along; }
double glideslopeDistance(double along) { return std::max(kAimPointDistance - along, kGlideslopeNearest); }

}  // namespace

RunwayOffset offsetFrom(const Runway& runway, double east, double north) {
  const double psi = radians(runway.heading);
  const double dx = east - runway.east;
  const double dy = north - runway.north;
  return {dx * std::sin(psi) + dy * std::cos(psi), dx * std::cos(psi) - dy * std::sin(psi)};
}

void pointAt(const Runway& runway, const RunwayOffset& offset, double& east, double& north) {
  const double psi = radians(runway.heading);
  east = runway.east + offset.along * std::sin(psi) + offset.right * std::cos(psi);
  north = runway.north + offset.along * std::cos(psi) - offset.right * std::sin(psi);
}

double bearing(double fromEast, double fromNorth, double toEast, double toNorth) {
  return wrap360(degrees(std::atan2(toEast - fromEast, toNorth - fromNorth)));
}

double courseDeviation(const RunwayOffset& offset) {
  return -degrees(std::atan2(offset.right, localizerDistance(offset.along))) / kLocalizerFullScale;
}

double glideslopeDeviation(const RunwayOffset& offset, double altitude) {
  const double elevation = degrees(std::atan2(altitude, glideslopeDistance(offset.along)));
  return (kGlideslopeAngle - elevation) / kGlideslopeFullScale;
}

double heightFor(double glideslopeDeviation, double along) {
  const double elevation = kGlideslopeAngle - glideslopeDeviation * kGlideslopeFullScale;
  return glideslopeDistance(along) * std::tan(radians(elevation));
}

}  // namespace mfi::send
