#pragma once
// A request to end the program closes the window as the user would, so that
// a cockpit PC shutting down (or a Ctrl+C in the terminal) still saves the
// window's placement. On Linux these are SIGTERM, SIGINT and SIGHUP, taken
// from a signal descriptor on the GUI thread, so no handler runs at an
// arbitrary point; on Windows the console's Ctrl+C, Ctrl+Break, close,
// log-off and shutdown events, and the end of the session.

#include <QObject>

#include <functional>

namespace mfi {

class TerminationSignals {
 public:
  // On Linux blocks the signals for this thread and every thread started
  // after it: create it first thing in main.
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // From now on each request calls `onSignal` from the event loop; what is
  // watched with it is owned by `owner`. Requests that came before are
  // delivered then.
  void watch(QObject* owner, std::function<void()> onSignal);

 private:
  int descriptor_ = -1;
};

}  // namespace mfi
