#pragma once
// --from-xplane: subscribes to X-Plane's datarefs over UDP and sends each
// round of values to the displays as a telemetry line.

#include "tools/send/send_options.h"

namespace mfi::send {

// Reads the mapping first (a bad one ends the bridge before anything is
// sent), then runs until stopped or for --seconds, resubscribing whenever
// X-Plane falls silent; unsubscribes on the way out.
void runXPlaneBridge(const SendOptions& options);

}  // namespace mfi::send
