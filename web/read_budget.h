#pragma once
// How much a connection may read in a second, as Beast's streams ask it
// (their RatePolicy). A browser on the stream has little to say: one that
// spends a second's budget is flooding, whatever it floods with (messages,
// empty fragments, control frames), and is reported so that it can be cut
// off. Until a budget is set, reading is not bounded.

#include <boost/beast/core/rate_policy.hpp>

#include <cstddef>
#include <functional>
#include <limits>

namespace mfi {

class ReadBudget {
 public:
  // Reads at most `bytesPerSecond`; calls `spent` when one second's are used up.
  void limit(std::size_t bytesPerSecond, std::function<void()> spent) {
    limit_ = bytesPerSecond;
    remaining_ = bytesPerSecond;
    spent_ = std::move(spent);
  }

 private:
  friend class boost::beast::rate_policy_access;
  static constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

  std::size_t available_read_bytes() const noexcept { return remaining_; }
  std::size_t available_write_bytes() const noexcept { return kUnbounded; }
  void transfer_read_bytes(std::size_t bytes) noexcept {
    if (remaining_ == kUnbounded) return;
    remaining_ = bytes < remaining_ ? remaining_ - bytes : 0;
    if (remaining_ == 0 && spent_) spent_();
  }
  void transfer_write_bytes(std::size_t) noexcept {}
  void on_timer() noexcept { remaining_ = limit_; }

  std::size_t limit_ = kUnbounded;
  std::size_t remaining_ = kUnbounded;
  std::function<void()> spent_;
};

}  // namespace mfi
