/*
 * Passes errors on as lines, dropping a message that repeats within kRepeatAfter of its last
 * write.
 */
#include "app/error_log.h"

#include <cstdio>
#include <utility>

namespace mfi {

ThrottledErrorLog::ThrottledErrorLog(Write write, Clock now) : write_(std::move(write)), now_(std::move(now)) {}

void ThrottledErrorLog::log(const std::string& message) {
  const auto now = now_();
  std::erase_if(writtenAt_, [now](const auto& entry) { return now - entry.second >= kRepeatAfter; });
  // A dropped repeat leaves the stored time alone, so a constant error still reappears.
  if (!writtenAt_.emplace(message, now).second) return;
  write_("mfi: " + message);
}

void ThrottledErrorLog::WriteToStderr(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace mfi
