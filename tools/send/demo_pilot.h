#pragma once
// The script of the demo flight: what the pilot does in each phase, from the
// parked aircraft to the stop after landing.

#include "tools/send/flight_model.h"
#include "tools/send/runway.h"

namespace mfi::send {

enum class DemoPhase {
  Parked,
  EngineStart,
  TakeoffRoll,
  ClimbOut,
  ClimbingTurn,
  Cruise,
  BreakTurn,
  Descent,
  Approach,
  Rollout,
  Shutdown,
  Done,
};

// Where the flight starts: the home runway's threshold, engines cold.
Aircraft parkedAircraft();

class DemoPilot {
 public:
  // The controls for this moment; moves on to the next phase when the current
  // one is over. Called with increasing times, starting at 0.
  Controls fly(double time, const Aircraft& aircraft);

  DemoPhase phase() const { return phase_; }
  // Where the flight lands; known once the wheels have touched.
  const Runway& landingRunway() const { return landing_; }

 private:
  void advance(double time, const Aircraft& aircraft);
  void beginApproach(const Aircraft& aircraft);
  void centreRunwayOn(const Aircraft& aircraft);
  // The approach phase's controls: `held` with the turns, the glide path and the flare.
  Controls approach(double elapsed, const Aircraft& aircraft, Controls held) const;

  DemoPhase phase_ = DemoPhase::Parked;
  double phaseStart_ = 0;
  Runway landing_;
  double entryGlideslopeDeviation_ = 0;
};

}  // namespace mfi::send
