#include "platform/stop_request.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

#include <atomic>

namespace mfi {
namespace {

// Lock-free, so setting it is safe inside a signal handler.
std::atomic<bool> stopFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free);

#ifdef _WIN32
// Runs on a thread of its own. Ctrl+C and Ctrl+Break leave the program
// running until its loops stop; after a close, log-off or shut-down event the
// system ends the process as soon as the handler returns, so the handler waits
// there instead, and the program's own exit ends the wait (the system's limit
// for it is a few seconds).
BOOL WINAPI onConsoleEvent(DWORD event) {
  stopFlag = true;
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
  return TRUE;
}
#else
void onSignal(int) { stopFlag = true; }
#endif

}  // namespace

void CatchStopRequests() {
#ifdef _WIN32
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a wait in progress returns at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // The terminal it was started from went away: as the window does, end cleanly.
  sigaction(SIGHUP, &action, nullptr);
#endif
}

bool StopRequested() { return stopFlag; }

}  // namespace mfi
