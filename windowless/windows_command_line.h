#pragma once
// A Windows program receives one command line, not an argument vector: the
// vector is written so that CommandLineToArgvW (and the C runtime's own
// parser, which follows the same rules) splits it back into the very same
// arguments. No shell ever reads it.

#include <optional>
#include <string>
#include <vector>

namespace mfi {

// One argument as the command line holds it: as it stands when it has no
// blank, tab, newline or quote and is not empty; else in quotes, each quote
// escaped by a backslash and backslashes doubled where a quote follows them.
std::string QuotedWindowsArgument(const std::string& argument);

// The program's path in quotes (the first word is split by quotes alone,
// backslashes are no escapes there), then the arguments after it, quoted.
// Nothing when the path holds a quote, which no Windows path can.
std::optional<std::string> WindowsCommandLine(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace mfi
