/*
 * Turns the command line into a checked SendOptions, or throws UsageError at the first argument or
 * combination it refuses. A first pass splits the arguments and checks single values, keeping most
 * of them as optionals. Only when all are read does it check which options go together and fill in
 * defaults, because those depend on a mode and a transport that may come last. Destinations given
 * with --to stay plain text until then, as their default port follows from the transport.
 */
#include "tools/send/send_options.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

// The display's own port numbers.
#include "telemetry/number_text.h"
#include "telemetry/telemetry_ports.h"

namespace mfi::send {

// Repeats limits and defaults that the code holds elsewhere, such as kXPlanePort and the minute in
// giveUpWaitingAt, so a change there needs one here.
const char* const kSendUsage =
    "usage: mfi-send [--tcp|--udp] [--to HOST[:PORT]]... [--host HOST] [--port N]\n"
    "                [--demo [--seconds S] [--rate HZ] | --replay FILE [--speed X] |\n"
    "                 --record FILE [--listen-port N] |\n"
    "                 --from-xplane [--xplane HOST[:PORT]] [--map FILE] [--seconds S]]\n"
    "\n"
    "Sends telemetry lines to Zelvar MFI displays, or records what arrives.\n"
    "\n"
    "  --demo            a looping two-minute demo flight (the default mode)\n"
    "  --seconds S       send for S seconds, and wait no longer than that for a\n"
    "                    display (demo and --from-xplane; default: until stopped)\n"
    "  --rate HZ         demo lines a second (default 30)\n"
    "  --replay FILE     sends a recorded log at its recorded pace\n"
    "  --speed X         replay pace as a factor (default 1; 2 is twice as fast)\n"
    "  --record FILE     listens and writes every arrival with its time, one a line\n"
    "                    (CR and LF are left out of the text); Ctrl+C stops\n"
    "  --listen-port N   the port --record listens on (default: the display's)\n"
    "  --from-xplane     a bridge: subscribes to X-Plane's datarefs and sends\n"
    "                    each round of values as a line, up to 30 a second\n"
    "  --xplane HOST[:PORT]  where X-Plane runs (default 127.0.0.1:49000)\n"
    "  --map FILE        the dataref mapping (default: the installed\n"
    "                    xplane/datarefs.txt)\n"
    "  --tcp             send over TCP (the default: the display listens on TCP\n"
    "                    unless started with --transport udp, or its settings\n"
    "                    file says \"udp\")\n"
    "  --udp             send over UDP, one datagram a line\n"
    "  --to HOST[:PORT]  a display to send to; give it once per display; the port\n"
    "                    defaults to the display's: TCP 20081, UDP 20083; over UDP\n"
    "                    HOST may be a multicast group every display joined\n"
    "                    (mfi --multicast GROUP), on this network only; an IPv6\n"
    "                    address goes in brackets before a port: [::1]:20081\n"
    "  --host HOST       the one display's host (default 127.0.0.1)\n"
    "  --port N          the one display's port (default: as for --to)\n"
    "  --help            this text\n"
    "  --version         the version\n"
    "\n"
    "An option's value may also follow it after \"=\": --port=20091.\n"
    "Over TCP, mfi-send waits for a display to listen: up to --seconds, or 60 s\n"
    "without it, then gives up with a message. Each display is connected on its\n"
    "own: one that starts later, closes or stops reading is connected again when\n"
    "it listens, and the others go on meanwhile.\n"
    "\n"
    "example: the demo on two displays of this computer, over UDP:\n"
    "  mfi-send --udp --demo --to 127.0.0.1 --to 127.0.0.1:20093\n";

namespace {

constexpr double kLongestRun = 1e9;  // seconds
constexpr double kMaxRate = 1000;    // lines a second
// With these bounds a minute of log takes between 60 ms at 1000 and 60000 s at 0.001.
constexpr double kMinSpeed = 0.001;
constexpr double kMaxSpeed = 1000;
constexpr int kMaxPort = 65535;
constexpr const char* kThisComputer = "127.0.0.1";
constexpr int kXPlanePort = 49000;

// The arguments one at a time; "--option=value" gives its value in the same
// argument, as "--option value" does in the next.
class Arguments {
 public:
  // Keeps a reference, so the vector must outlive this object.
  explicit Arguments(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  bool done() const { return next_ >= arguments_.size(); }
  // The next option, without a value written into it.
  std::string take() {
    // Reads without a bounds check: done() must be false before the call.
    option_ = arguments_[next_++];
    const std::size_t equals = option_.find('=');
    // Splits at the first "=" only, so "--map=a=b" gives "--map" and "a=b". An argument that does
    // not start with "--" stays whole. "--port=" counts as having a value, an empty one, and does
    // not fall back on the next argument.
    if (option_.starts_with("--") && equals != std::string::npos) {
      inlineValue_ = option_.substr(equals + 1);
      option_.resize(equals);
    }
    return option_;
  }
  std::string valueOf(const std::string& option) {
    // Taking the value also clears it. Otherwise refuseUnusedValue would complain about a value
    // that was used, and the next option would receive it.
    if (inlineValue_) return *std::exchange(inlineValue_, std::nullopt);
    if (done()) throw UsageError(option + " needs a value");
    // The next argument is taken whatever it looks like, so the -5 in "--seconds -5" reaches the
    // range check instead of being read as an option.
    return arguments_[next_++];
  }
  // Refuses a value written into an option that takes none.
  void refuseUnusedValue() const {
    if (inlineValue_) throw UsageError(option_ + " takes no value");
  }

 private:
  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
  std::string option_;
  // Set by take and emptied by valueOf; whatever is left after an option has been handled was
  // given to one that takes no value.
  std::optional<std::string> inlineValue_;
};

// A number above `low` (or from it, when `lowIncluded`) up to `high`; `range` says so in words.
double number(const std::string& option, const std::string& text, double low, bool lowIncluded, double high,
              const char* range) {
  const std::optional<double> value = NumberFromText<double>(text);
  // NaN compares false with every bound, so only isfinite keeps it out. With low at 0 and
  // excluded, "0" is refused; with low at 0.001 and included, "0.001" passes.
  if (!value || !std::isfinite(*value) || *value < low || (*value == low && !lowIncluded) || *value > high) {
    throw UsageError(option + " takes " + range + ", not \"" + text + "\"");
  }
  return *value;
}

int port(const std::string& option, const std::string& text) {
  const std::optional<int> value = NumberFromText<int>(text);
  // Zero is refused because the socket calls take it as a request for any free port. 65536 fits an
  // int, so it is compared and refused rather than wrapped to 0.
  if (!value || *value < 1 || *value > kMaxPort) {
    throw UsageError(option + " takes a port from 1 to 65535, not \"" + text + "\"");
  }
  return *value;
}

}  // namespace

// Accepts "host", "host:5000", "[::1]", "[::1]:5000" and a bare "::1". The option's name serves
// only the messages.
Destination parseDestination(const std::string& option, const std::string& text, int defaultPort) {
  // The code after each call relies on this not returning: without the throw, a missing bracket
  // would reach substr with npos.
  const auto refuse = [&] { throw UsageError(option + " needs a name or an address, not \"" + text + "\""); };
  // The whole text as host on the default port is the answer for a plain name and for a bare IPv6
  // address; the branches below change it for the other forms.
  Destination destination{text, defaultPort};
  std::optional<std::string> portText;
  if (text.starts_with('[')) {
    // "[IPv6]" or "[IPv6]:PORT": the brackets keep the address's colons from the port's.
    const std::size_t close = text.find(']');
    if (close == std::string::npos) refuse();
    // In "[::1]:20091" the bracket closes at index 4, so the host is the 3 characters "::1", the
    // rest is ":20091" and the port text "20091".
    destination.host = text.substr(1, close - 1);
    const std::string rest = text.substr(close + 1);
    // Only a port may follow the bracket: "[::1]x" is refused.
    if (!rest.empty() && !rest.starts_with(':')) refuse();
    if (!rest.empty()) portText = rest.substr(1);
  } else if (std::count(text.begin(), text.end(), ':') == 1) {
    const std::size_t colon = text.find(':');
    destination.host = text.substr(0, colon);
    portText = text.substr(colon + 1);
  }
  // More colons without brackets: an IPv6 address alone, on the default port.
  if (portText) destination.port = port(option, *portText);
  // Checked after all the forms, so that it catches an empty text, "[]" and ":5000" alike.
  if (destination.host.empty()) refuse();
  return destination;
}

SendOptions parseSendOptions(const std::vector<std::string>& arguments) {
  SendOptions options;
  // Optionals tell an option that was not given from one given with its default value: "--rate 30"
  // beside --replay is refused, although 30 is the default.
  std::optional<SendMode> mode;
  std::optional<Transport> transport;
  std::optional<std::string> host;
  std::optional<int> sendPort;
  std::vector<std::string> destinations;
  std::optional<int> listenPort;
  std::optional<double> rate;
  std::optional<double> speed;
  std::optional<std::string> xplane;
  std::optional<std::string> mapFile;
  const auto chooseMode = [&](SendMode chosen) {
    // Even the same mode twice is refused, so at most one option writes options.file.
    if (mode) throw UsageError("choose one of --demo, --replay, --record and --from-xplane");
    mode = chosen;
  };
  const auto chooseTransport = [&](Transport chosen) {
    // Repeating the same transport is harmless; only a contradiction is refused.
    if (transport && *transport != chosen) throw UsageError("choose one of --udp and --tcp");
    transport = chosen;
  };

  Arguments args(arguments);
  while (!args.done()) {
    const std::string option = args.take();
    if (option == "--help" || option == "-h") {
      options.help = true;
      // Returns at once: later arguments are not read and combinations are not checked, so "--rate
      // 5 --replay log --help" shows the help. A bad argument before it still throws.
      return options;
    } else if (option == "--version") {
      options.version = true;
      return options;
    } else if (option == "--udp") {
      chooseTransport(Transport::Udp);
    } else if (option == "--tcp") {
      chooseTransport(Transport::Tcp);
    } else if (option == "--to") {
      destinations.push_back(args.valueOf(option));
    } else if (option == "--host") {
      host = args.valueOf(option);
      if (host->empty()) throw UsageError("--host needs a name or an address");
    } else if (option == "--port") {
      sendPort = port(option, args.valueOf(option));
    } else if (option == "--demo") {
      chooseMode(SendMode::Demo);
    } else if (option == "--seconds") {
      options.seconds = number(option, args.valueOf(option), 0, false, kLongestRun, "a number of seconds above 0");
    } else if (option == "--rate") {
      rate = number(option, args.valueOf(option), 0, false, kMaxRate, "lines a second, above 0 and up to 1000");
    } else if (option == "--replay") {
      chooseMode(SendMode::Replay);
      options.file = args.valueOf(option);
    } else if (option == "--speed") {
      speed = number(option, args.valueOf(option), kMinSpeed, true, kMaxSpeed, "a factor from 0.001 to 1000");
    } else if (option == "--record") {
      chooseMode(SendMode::Record);
      options.file = args.valueOf(option);
    } else if (option == "--listen-port") {
      listenPort = port(option, args.valueOf(option));
    } else if (option == "--from-xplane") {
      chooseMode(SendMode::FromXPlane);
    } else if (option == "--xplane") {
      xplane = args.valueOf(option);
    } else if (option == "--map") {
      mapFile = args.valueOf(option);
      if (mapFile->empty()) throw UsageError("--map needs a file");
    } else {
      throw UsageError("unknown argument \"" + option + "\"");
    }
    // Runs after every option that did not return: "--udp=yes" sets the transport and is then
    // refused here.
    args.refuseUnusedValue();
  }

  options.mode = mode.value_or(SendMode::Demo);
  const bool demo = options.mode == SendMode::Demo;
  const bool bridge = options.mode == SendMode::FromXPlane;
  const bool recording = options.mode == SendMode::Record;
  // These checks wait for the end of the loop because order is free: in "--seconds 5
  // --from-xplane" the mode is known only after the seconds.
  if (options.seconds && !demo && !bridge) throw UsageError("--seconds goes with --demo and --from-xplane");
  if (rate && !demo) throw UsageError("--rate goes with --demo");
  if (speed && options.mode != SendMode::Replay) throw UsageError("--speed goes with --replay");
  if (listenPort && !recording) throw UsageError("--listen-port goes with --record");
  if ((xplane || mapFile) && !bridge) throw UsageError("--xplane and --map go with --from-xplane");
  if ((host || sendPort || !destinations.empty()) && recording) {
    throw UsageError("--record listens: give --listen-port, not --to, --host or --port");
  }
  // --host and --port together describe a single display, so they cannot be combined with a list;
  // either may be given alone.
  if ((host || sendPort) && !destinations.empty()) throw UsageError("give --to, or --host and --port, not both");

  options.transport = transport.value_or(Transport::Tcp);
  // Serves both directions: the default port to send to, and the one to listen on when recording.
  const int ownPort = options.transport == Transport::Udp ? kUdpTelemetryPort : kTcpTelemetryPort;
  for (const std::string& destination : destinations) {
    options.destinations.push_back(parseDestination("--to", destination, ownPort));
  }
  if (destinations.empty() && !recording) {
    // The host is taken as it stands, without parseDestination, so "--host ::1" needs no brackets
    // and a port cannot be written into it.
    options.destinations.push_back({host.value_or(kThisComputer), sendPort.value_or(ownPort)});
  }
  options.listenPort = listenPort.value_or(ownPort);
  options.rate = rate.value_or(options.rate);
  options.speed = speed.value_or(options.speed);
  // Filled in for every mode. The default address has no colon, so it gets kXPlanePort, as does an
  // --xplane value without a port.
  options.xplane = parseDestination("--xplane", xplane.value_or(kThisComputer), kXPlanePort);
  options.mapFile = mapFile.value_or("");
  return options;
}

}  // namespace mfi::send
