/*
 * Turns the argument list into either a command line to run or an exit status, with requested text
 * going to stdout and refusals to stderr.
 */
#include "app/program_start.h"

#include <cstdio>
#include <cstdlib>

#include "project_version.h"

namespace mfi {

int RefuseUsage(const std::string& message, ProgramKind kind) {
  std::fprintf(stderr, "mfi: %s\n%s", message.c_str(), UsageText(kind).c_str());
  return kUsageStatus;
}

std::variant<CommandLine, int> CommandLineToRun(const std::vector<std::string>& arguments, ProgramKind kind) {
  const auto parsed = ParseCommandLine(arguments, kind);
  if (const auto* refused = std::get_if<UsageError>(&parsed)) return RefuseUsage(refused->message, kind);
  const CommandLine& line = std::get<CommandLine>(parsed);
  // Help is tested first: with both flags set, the version is not printed.
  if (line.help) {
    std::fputs(UsageText(kind).c_str(), stdout);
    return EXIT_SUCCESS;
  }
  if (line.version) {
    std::printf("mfi %s\n", kProjectVersion);
    return EXIT_SUCCESS;
  }
  return line;
}

}  // namespace mfi
