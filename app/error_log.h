#pragma once
// Errors as lines on stderr, for a display that nobody can click: the page
// goes on, and a fault that comes back on every frame (a bridge sending an
// absurd value, say) prints its message at most once a second.

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace mfi {

class ThrottledErrorLog {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Takes one line, without its line break.
  using Write = std::function<void(const std::string& line)>;

  static constexpr std::chrono::seconds kRepeatAfter{1};

  explicit ThrottledErrorLog(Write write = WriteToStderr, Clock now = std::chrono::steady_clock::now);

  // Writes "mfi: MESSAGE", unless the same message was written less than a second ago.
  void log(const std::string& message);

  static void WriteToStderr(const std::string& line);

 private:
  Write write_;
  Clock now_;
  // Only the messages of the last second, so that even a stream of ever new
  // messages keeps no more than a second's worth.
  std::map<std::string, std::chrono::steady_clock::time_point> writtenAt_;
};

}  // namespace mfi
