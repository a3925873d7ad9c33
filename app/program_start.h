#pragma once
// What every mfi does first with its command line: a refused one is told
// with the usage on stderr, --help and --version are answered; only a
// command line that runs the display is handed back.

#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"

namespace mfi {

inline constexpr int kUsageStatus = 2;

// The command line to run, or the exit status it has already ended with.
std::variant<CommandLine, int> CommandLineToRun(const std::vector<std::string>& arguments, ProgramKind kind);

// Tells `message` and the usage on stderr; the exit status of a refused command line.
int RefuseUsage(const std::string& message, ProgramKind kind);

}  // namespace mfi
