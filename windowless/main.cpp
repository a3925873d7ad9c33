// The display program built without Qt: it has no window of its own, and
// shows its page in a browser (by default on Windows, Microsoft Edge as an
// app window where the settings file places the display).

#include <csignal>
#include <string>
#include <variant>
#include <vector>

#include "app/program_start.h"
#include "windowless/windowless_run.h"

int main(int argc, char* argv[]) {
#ifdef SIGPIPE
  // Whoever reads stdout may go (mfi | head): a write to it then fails, and the display goes on.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const auto toRun = mfi::CommandLineToRun(std::vector<std::string>(argv + 1, argv + argc), mfi::ProgramKind::Windowless);
  if (const int* status = std::get_if<int>(&toRun)) return *status;
  return mfi::RunWindowless(std::get<mfi::CommandLine>(toRun));
}
