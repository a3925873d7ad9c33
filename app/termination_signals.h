#pragma once
// SIGTERM, SIGINT and SIGHUP close the window as the user would, so that a
// cockpit PC shutting down (or a Ctrl+C in the terminal) still saves the
// window's placement. The signals are taken from a signal descriptor on the
// GUI thread; no handler runs at an arbitrary point.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace mfi {

class TerminationSignals {
 public:
  // Blocks the signals for this thread and every thread started after it:
  // create it first thing in main.
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // From now on each signal calls `onSignal` from the event loop; the notifier
  // is owned by `owner`. Signals that came before are delivered then.
  void watch(QObject* owner, std::function<void()> onSignal);

 private:
  int descriptor_ = -1;
};

}  // namespace mfi
