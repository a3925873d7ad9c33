#pragma once
// The window's listeners for TelemetryInput: Qt's sockets, on the GUI
// thread's event loop.

#include <memory>

#include "telemetry/telemetry_input.h"

namespace mfi {

std::unique_ptr<Listener> MakeQtListener(ListenerSetup setup);

}  // namespace mfi
