// mfi-send: the companion sender of the display, for demos, tests and bug
// reports. It sends the demo flight, a recorded log or what X-Plane reports as
// telemetry lines, or records what arrives on a port.

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "project_version.h"
#include "tools/send/recorder.h"
#include "tools/send/send_modes.h"
#include "tools/send/send_options.h"
#include "tools/send/xplane_bridge.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A reader of stdout or stderr that went (mfi-send ... 2>&1 | head) costs
  // the lines written there, not the run: a recording still ends whole.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  using namespace mfi::send;
  SendOptions options;
  try {
    options = parseSendOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::fprintf(stderr, "mfi-send: %s\n%s", error.what(), kSendUsage);
    return kBadArguments;
  }
  if (options.help) {
    std::fputs(kSendUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("mfi-send %s\n", mfi::kProjectVersion);
    return 0;
  }
  try {
    switch (options.mode) {
      case SendMode::Demo:
        runDemo(options);
        break;
      case SendMode::Replay:
        runReplay(options);
        break;
      case SendMode::Record:
        runRecord(options);
        break;
      case SendMode::FromXPlane:
        runXPlaneBridge(options);
        break;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mfi-send: %s\n", error.what());
    return kFailed;
  }
  return 0;
}
