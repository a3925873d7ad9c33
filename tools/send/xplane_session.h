#pragma once
// The bridge's bookkeeping with X-Plane, free of sockets and clocks so that
// tests can drive it: which RREF requests to send when, which reply values
// make a round, and when the round's line may go out.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "telemetry/flight_state.h"
#include "tools/send/dataref_map.h"

namespace mfi::send {

class XPlaneSession {
 public:
  using Clock = std::chrono::steady_clock;

  // X-Plane is asked for this many rounds a second, and the display is sent
  // at most this many lines a second.
  static constexpr int kRoundsPerSecond = 30;
  // After this long without a reply, X-Plane has lost the subscriptions
  // (it was restarted, or is not running yet): they are sent again.
  static constexpr std::chrono::seconds kSilenceBeforeResubscribing{5};

  explicit XPlaneSession(DatarefMap map);

  // The RREF requests to send to X-Plane now: every subscription at the first
  // call and after each silence, at most 100 at a time with a tenth of a
  // second between batches; none otherwise.
  std::vector<std::string> requestsDue(Clock::time_point now);

  // Takes one datagram that came from X-Plane. Values of an index that was
  // not asked for, and datagrams that are not RREF replies, change nothing
  // (but any datagram shows that X-Plane is there).
  void receive(std::string_view datagram, Clock::time_point now);

  // The line of the latest complete round, once it may be sent: when every
  // subscribed value has come since the last line (or one has come twice,
  // which starts the next round), and a 30th of a second has passed since
  // the last line. A field that comes out as NaN or infinity (X-Plane sent
  // one, or the mapping's scale overflowed) keeps its last finite value, or
  // its start value before any: the display would stop reading the line there.
  std::optional<std::string> lineDue(Clock::time_point now);

  // The next moment at which requestsDue or lineDue may have something.
  Clock::time_point nextDue() const;

  // The subscribed datarefs, in index order (the map's rows that name one).
  const std::vector<std::string>& datarefs() const { return datarefs_; }

 private:
  void closeRound();
  // When X-Plane was last heard from or last asked, whichever is later.
  Clock::time_point quietSince() const;

  DatarefMap map_;
  std::vector<std::string> datarefs_;
  std::vector<std::size_t> rowOfIndex_;      // subscription index -> map row
  std::vector<double> values_;               // per map row, the latest value
  std::vector<bool> inRound_;                // per subscription, arrived since the round began
  std::size_t arrivedInRound_ = 0;
  std::optional<Clock::time_point> lastHeard_;
  std::optional<Clock::time_point> lastSubscribed_;  // when the last full set of requests began
  std::size_t nextRequest_ = 0;                      // of the set being sent; all sent when at the end
  Clock::time_point nextBatchAt_{};
  std::optional<Clock::time_point> lastLine_;
  std::optional<std::string> readyLine_;
  FlightState lastFinite_;  // each field's last finite value, the start value before any
};

}  // namespace mfi::send
