/*
 * Merges finished frames into one pending update and releases it one message at a time.
 * frameFinished gathers, takeUpdate hands over and marks it in flight, sent charges its size, and
 * acknowledge frees the slot. secondPassed ages a message in flight or makes an empty one due.
 */
#include "app/web/client_pacing.h"

#include <algorithm>

namespace mfi {
namespace {

constexpr double kBurstSeconds = 0.25;

}  // namespace

ClientPacing::ClientPacing(std::int64_t bytesPerSecond)
    : bytesPerSecond_(std::max<std::int64_t>(bytesPerSecond, 0)),
      allowance_(static_cast<double>(bytesPerSecond_) * kBurstSeconds) {}

void ClientPacing::frameFinished(const QRegion& changed, int opacity, bool stale) {
  pending_ += changed;
  opacity_ = opacity;
  stale_ = stale;
}

std::optional<StreamUpdate> ClientPacing::takeUpdate(Clock::time_point now) {
  if (inFlight_) return std::nullopt;
  if (!withinBudget(now)) return std::nullopt;
  // Fade and mark are compared with those last taken, so a change undone in between sends nothing.
  if (pending_.isEmpty() && sentOpacity_ == opacity_ && sentStale_ == stale_ && !messageDue_) return std::nullopt;
  StreamUpdate update{pending_, opacity_, stale_};
  pending_ = QRegion();
  sentOpacity_ = opacity_;
  sentStale_ = stale_;
  inFlight_ = true;
  messageDue_ = false;
  return update;
}

bool ClientPacing::withinBudget(Clock::time_point now) {
  if (bytesPerSecond_ == 0) return true;
  if (!allowanceAt_) allowanceAt_ = now;
  if (now > *allowanceAt_) {
    const double rate = static_cast<double>(bytesPerSecond_);
    const double seconds = std::chrono::duration<double>(now - *allowanceAt_).count();
    // At 1000 bytes a second the allowance starts at 250; a 600-byte message leaves -350, which
    // holds the next back about 0.35 s.
    allowance_ = std::min(rate * kBurstSeconds, allowance_ + rate * seconds);
    allowanceAt_ = now;
  }
  return allowance_ >= 0;
}

void ClientPacing::sent(std::int64_t bytes) {
  if (bytesPerSecond_ > 0) allowance_ -= static_cast<double>(bytes);
}

bool ClientPacing::acknowledge() {
  if (!inFlight_) return false;
  inFlight_ = false;
  secondsInFlight_ = 0;
  return true;
}

void ClientPacing::secondPassed() {
  if (inFlight_) {
    ++secondsInFlight_;
  } else {
    messageDue_ = true;
  }
}

}  // namespace mfi
