#include "windowless/windows_command_line.h"

#include <cstddef>
#include <string_view>

namespace mfi {

namespace {

// What ends an unquoted argument, or makes an empty one vanish.
constexpr std::string_view kNeedsQuotes = " \t\n\v\"";

}  // namespace

std::string QuotedWindowsArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(kNeedsQuotes) == std::string::npos) return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them: then each is
    // doubled, and one more escapes the quote itself.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  // The closing quote follows them, so they are doubled too.
  quoted.append(2 * backslashes, '\\');
  quoted += '"';
  return quoted;
}

std::optional<std::string> WindowsCommandLine(const std::string& program, const std::vector<std::string>& arguments) {
  if (program.find('"') != std::string::npos) return std::nullopt;
  std::string line = '"' + program + '"';
  for (const std::string& argument : arguments) {
    line += ' ';
    line += QuotedWindowsArgument(argument);
  }
  return line;
}

}  // namespace mfi
