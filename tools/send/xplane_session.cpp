/*
 * Keeps the state of a subscription without touching a socket or a clock: callers pass in the
 * time. Requests go out in batches, received values gather into rounds, and a closed round becomes
 * a line that lineDue hands out no faster than the line period. nextDue tells the caller when to
 * come back.
 */
#include "tools/send/xplane_session.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/send/rref_packets.h"
#include "tools/send/telemetry_line.h"

namespace mfi::send {
namespace {

constexpr std::size_t kRequestsPerBatch = 100;
constexpr std::chrono::milliseconds kBetweenBatches{100};
constexpr auto kLinePeriod = std::chrono::duration_cast<XPlaneSession::Clock::duration>(
    std::chrono::duration<double>(1.0 / XPlaneSession::kRoundsPerSecond));

}  // namespace

XPlaneSession::XPlaneSession(DatarefMap map) : map_(std::move(map)), values_(map_.rows().size(), 0) {
  for (std::size_t row = 0; row < map_.rows().size(); ++row) {
    // Rows without a dataref get no index: with rows A, blank and C, index 1 is C and leads to row
    // 2.
    if (map_.rows()[row].dataref.empty()) continue;
    datarefs_.push_back(map_.rows()[row].dataref);
    rowOfIndex_.push_back(row);
  }
  inRound_.assign(datarefs_.size(), false);
  // At the end means that no batch is under way, so the first requestsDue starts one.
  nextRequest_ = datarefs_.size();
  lastFinite_.setStartValues();
}

std::vector<std::string> XPlaneSession::requestsDue(Clock::time_point now) {
  const bool silent = !lastSubscribed_ || now - quietSince() >= kSilenceBeforeResubscribing;
  const bool sending = nextRequest_ < datarefs_.size();
  if (!sending && silent) {
    lastSubscribed_ = now;
    nextRequest_ = 0;
    nextBatchAt_ = now;
  }
  std::vector<std::string> requests;
  if (now < nextBatchAt_) return requests;
  while (nextRequest_ < datarefs_.size() && requests.size() < kRequestsPerBatch) {
    requests.push_back(rrefRequest(kRoundsPerSecond, static_cast<std::int32_t>(nextRequest_), datarefs_[nextRequest_]));
    ++nextRequest_;
  }
  // 250 datarefs go out as 100, 100 and 50, at least 100 ms apart.
  nextBatchAt_ = now + kBetweenBatches;
  return requests;
}

void XPlaneSession::receive(std::string_view datagram, Clock::time_point now) {
  lastHeard_ = now;
  const std::optional<std::vector<RrefValue>> reply = parseRrefReply(datagram);
  if (!reply) return;
  for (const RrefValue& value : *reply) {
    if (value.index < 0 || static_cast<std::size_t>(value.index) >= datarefs_.size()) continue;
    const auto index = static_cast<std::size_t>(value.index);
    // A repeated index means a new round has begun. With three datarefs, 0, 1, 0 closes the first
    // round with the older value of 2.
    if (inRound_[index]) closeRound();
    values_[rowOfIndex_[index]] = value.value;
    inRound_[index] = true;
    if (++arrivedInRound_ == datarefs_.size()) closeRound();
  }
}

XPlaneSession::Clock::time_point XPlaneSession::quietSince() const {
  return std::max(lastHeard_.value_or(Clock::time_point::min()), lastSubscribed_.value_or(Clock::time_point::min()));
}

void XPlaneSession::closeRound() {
  const FlightState round = map_.state(values_);
  for (int index = 1; index <= FlightState::kFieldCount; ++index) {
    // A value that is not finite leaves the last good one standing.
    if (std::isfinite(round.field(index))) lastFinite_.field(index) = round.field(index);
  }
  readyLine_ = telemetryLine(lastFinite_);
  std::fill(inRound_.begin(), inRound_.end(), false);
  arrivedInRound_ = 0;
}

std::optional<std::string> XPlaneSession::lineDue(Clock::time_point now) {
  if (!readyLine_ || (lastLine_ && now - *lastLine_ < kLinePeriod)) return std::nullopt;
  lastLine_ = now;
  return std::exchange(readyLine_, std::nullopt);
}

XPlaneSession::Clock::time_point XPlaneSession::nextDue() const {
  if (nextRequest_ < datarefs_.size()) return nextBatchAt_;
  Clock::time_point due = quietSince() + kSilenceBeforeResubscribing;
  // With no line sent before, the clock's epoch makes this one due at once.
  if (readyLine_) due = std::min(due, lastLine_ ? *lastLine_ + kLinePeriod : Clock::time_point{});
  return due;
}

}  // namespace mfi::send
