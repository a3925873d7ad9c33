#pragma once
// How fast one browser is fed. It has at most one message in flight: what
// changes meanwhile is merged into one pending area, sent as one catch-up
// when the browser says it has shown the message before. A slow or stalled
// browser thus costs the display nothing but this merge, and never delays
// the frames or another browser.
//
// A browser that is shown a still picture still hears from the display once
// a second (an empty message), so that it can tell a lost connection from a
// still picture; one that acknowledges nothing for long is given up.
//
// A browser may also be held to a budget of bytes a second: past it, the
// changes merge until enough time has passed, so that a busy flight is shown
// in fewer frames, each of them whole, instead of filling the network.

#include <QRegion>

#include <chrono>
#include <cstdint>
#include <optional>

#include "display/frame.h"

namespace mfi {

// What one message sends: the part of the picture, the fade and the mark.
struct StreamUpdate {
  QRegion area;
  int opacity = kOpaque;
  bool stale = false;

  bool operator==(const StreamUpdate&) const = default;
};

class ClientPacing {
 public:
  using Clock = std::chrono::steady_clock;

  // At most `bytesPerSecond` on average, with a quarter of a second's worth
  // at once; 0 for no budget.
  explicit ClientPacing(std::int64_t bytesPerSecond = 0);

  // A frame finished; `changed` is where its picture differs from the one
  // before (the whole picture for a browser that has none yet).
  void frameFinished(const QRegion& changed, int opacity, bool stale);

  // What to send now: nothing while a message is in flight, while the
  // budget is spent, or when the browser already shows all there is. What
  // is returned is in flight.
  std::optional<StreamUpdate> takeUpdate(Clock::time_point now = Clock::now());

  // The message taken was sent, `bytes` long: spent from the budget.
  void sent(std::int64_t bytes);

  // The browser has shown the message in flight. False when there was none:
  // a browser that behaves never says so.
  bool acknowledge();

  // A second has passed: an empty message is due if nothing else is.
  void secondPassed();

  // Whether the message in flight has waited so long that the browser is gone.
  bool gone() const { return secondsInFlight_ > kSecondsToGiveUp; }

  static constexpr int kSecondsToGiveUp = 15;

 private:
  // Brings the allowance up to `now`; whether a message may go.
  bool withinBudget(Clock::time_point now);

  QRegion pending_;
  int opacity_ = kOpaque;
  bool stale_ = false;
  // What the browser shows: a page starts opaque, unmarked.
  int sentOpacity_ = kOpaque;
  bool sentStale_ = false;
  bool inFlight_ = false;
  bool messageDue_ = false;
  int secondsInFlight_ = 0;
  std::int64_t bytesPerSecond_;
  // Bytes that may be sent now (below 0 once a message spent more); grows
  // with time up to a quarter of a second's budget.
  double allowance_;
  std::optional<Clock::time_point> allowanceAt_;
};

}  // namespace mfi
