#pragma once
// Ctrl+C and the system's request to end (SIGINT, SIGTERM and SIGHUP, or the
// Windows console's close, log-off and shut-down events) become a flag that the
// program's loops look at, so that they can finish their files first.

namespace mfi {

// From now on, a stop request sets the flag instead of ending the program.
// A wait on sockets that the request interrupts ends early.
void CatchStopRequests();

// Whether a stop has been requested since catchStopRequests.
bool StopRequested();

}  // namespace mfi
