#include "app/error_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace mfi {
namespace {

using std::chrono::milliseconds;

struct Arrival {
  milliseconds at;
  std::string message;
  bool written;
};

// Messages as they come, frame after frame, on a clock the test moves.
TEST(ThrottledErrorLog, WritesEachMessageAtMostOnceASecond) {
  const std::vector<Arrival> arrivals = {
      {milliseconds(0), "Range check error.", true},
      {milliseconds(33), "Range check error.", false},  // the next frame fails alike
      {milliseconds(40), "Asynchronous socket error 104.", true},  // another fault is not held back by the first
      {milliseconds(999), "Range check error.", false},
      {milliseconds(1000), "Range check error.", true},  // a second on, it is still failing
      {milliseconds(1040), "Asynchronous socket error 104.", true},
      {milliseconds(1500), "Range check error.", false},
      {milliseconds(5000), "Range check error.", true},
  };
  std::chrono::steady_clock::time_point now{};
  std::vector<std::string> lines;
  ThrottledErrorLog log([&](const std::string& line) { lines.push_back(line); }, [&] { return now; });
  for (const Arrival& arrival : arrivals) {
    now = std::chrono::steady_clock::time_point(arrival.at);
    const std::size_t before = lines.size();
    log.log(arrival.message);
    ASSERT_EQ(lines.size(), before + (arrival.written ? 1 : 0)) << arrival.at.count() << " ms: " << arrival.message;
    if (arrival.written) {
      EXPECT_EQ(lines.back(), "mfi: " + arrival.message);
    }
  }
}

}  // namespace
}  // namespace mfi
