#include "tools/send/stop_request.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

#include <atomic>

namespace mfi::send {
namespace {

// Lock-free, so setting it is safe inside a signal handler.
std::atomic<bool> stopFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free);

#ifdef _WIN32
BOOL WINAPI onConsoleEvent(DWORD) {
  stopFlag = true;
  return TRUE;
}
#else
void onSignal(int) { stopFlag = true; }
#endif

}  // namespace

void catchStopRequests() {
#ifdef _WIN32
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a wait in progress returns at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
#endif
}

bool stopRequested() { return stopFlag; }

}  // namespace mfi::send
