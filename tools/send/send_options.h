#pragma once
// The command line of mfi-send.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mfi::send {

enum class Transport { Udp, Tcp };
enum class SendMode { Demo, Replay, Record, FromXPlane };

// A display to send to.
struct Destination {
  std::string host;
  int port = 0;
};

struct SendOptions {
  bool help = false;
  bool version = false;
  // The display listens on TCP unless its settings say otherwise.
  Transport transport = Transport::Tcp;
  // --to, or --host and --port; the transport's display port where none is given.
  std::vector<Destination> destinations;
  SendMode mode = SendMode::Demo;
  std::optional<double> seconds;  // demo and bridge: send this long; also the longest wait for a display
  double rate = 30;               // demo lines a second
  std::string file;               // --replay and --record
  double speed = 1;               // replay pace, as a factor
  int listenPort = 0;             // the transport's own port unless --listen-port
  Destination xplane;             // where X-Plane takes RREF requests
  std::string mapFile;            // the dataref mapping; empty: the installed one
};

// Usage, all options and their defaults, for --help and usage errors.
extern const char* const kSendUsage;

class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The arguments after the program name; UsageError says what is wrong.
SendOptions parseSendOptions(const std::vector<std::string>& arguments);

// "HOST" or "HOST:PORT"; a port left out is `defaultPort`.
Destination parseDestination(const std::string& option, const std::string& text, int defaultPort);

}  // namespace mfi::send
