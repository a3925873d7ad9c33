#include "app/web/client_pacing.h"

namespace mfi {

void ClientPacing::frameFinished(const QRegion& changed, int opacity, bool stale) {
  pending_ += changed;
  opacity_ = opacity;
  stale_ = stale;
}

std::optional<StreamUpdate> ClientPacing::takeUpdate() {
  if (inFlight_) return std::nullopt;
  if (pending_.isEmpty() && sentOpacity_ == opacity_ && sentStale_ == stale_ && !messageDue_) return std::nullopt;
  StreamUpdate update{pending_, opacity_, stale_};
  pending_ = QRegion();
  sentOpacity_ = opacity_;
  sentStale_ = stale_;
  inFlight_ = true;
  messageDue_ = false;
  return update;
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
