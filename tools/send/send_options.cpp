#include "tools/send/send_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

// The display's own port numbers.
#include "telemetry/telemetry_ports.h"

namespace mfi::send {
namespace {

constexpr double kLongestDemo = 1e9;  // seconds
constexpr double kMaxRate = 1000;     // lines a second
constexpr double kMinSpeed = 0.001;
constexpr double kMaxSpeed = 1000;
constexpr int kMaxPort = 65535;

class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  bool done() const { return next_ >= arguments_.size(); }
  const std::string& take() { return arguments_[next_++]; }
  const std::string& valueOf(const std::string& option) {
    if (done()) throw UsageError(option + " needs a value");
    return take();
  }

 private:
  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
};

// A number above `low` (or from it, when `lowIncluded`) up to `high`; `range` says so in words.
double number(const std::string& option, const std::string& text, double low, bool lowIncluded, double high,
              const char* range) {
  double value = 0;
  const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool parsed = read.ec == std::errc() && read.ptr == text.data() + text.size() && std::isfinite(value);
  if (!parsed || value < low || (value == low && !lowIncluded) || value > high) {
    throw UsageError(option + " takes " + range + ", not \"" + text + "\"");
  }
  return value;
}

int port(const std::string& option, const std::string& text) {
  int value = 0;
  const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (read.ec != std::errc() || read.ptr != text.data() + text.size() || value < 1 || value > kMaxPort) {
    throw UsageError(option + " takes a port from 1 to 65535, not \"" + text + "\"");
  }
  return value;
}

}  // namespace

SendOptions parseSendOptions(const std::vector<std::string>& arguments) {
  SendOptions options;
  std::optional<SendMode> mode;
  std::optional<Transport> transport;
  std::optional<std::string> host;
  std::optional<int> sendPort;
  std::optional<int> listenPort;
  std::optional<double> rate;
  std::optional<double> speed;
  const auto chooseMode = [&](SendMode chosen) {
    if (mode) throw UsageError("choose one of --demo, --replay and --record");
    mode = chosen;
  };
  const auto chooseTransport = [&](Transport chosen) {
    if (transport && *transport != chosen) throw UsageError("choose one of --udp and --tcp");
    transport = chosen;
  };

  Arguments args(arguments);
  while (!args.done()) {
    const std::string& option = args.take();
    if (option == "--help" || option == "-h") {
      options.help = true;
      return options;
    } else if (option == "--udp") {
      chooseTransport(Transport::Udp);
    } else if (option == "--tcp") {
      chooseTransport(Transport::Tcp);
    } else if (option == "--host") {
      host = args.valueOf(option);
      if (host->empty()) throw UsageError("--host needs a name or an address");
    } else if (option == "--port") {
      sendPort = port(option, args.valueOf(option));
    } else if (option == "--demo") {
      chooseMode(SendMode::Demo);
    } else if (option == "--seconds") {
      options.seconds = number(option, args.valueOf(option), 0, false, kLongestDemo, "a number of seconds above 0");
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
    } else {
      throw UsageError("unknown argument \"" + option + "\"");
    }
  }

  if (!mode) throw UsageError("choose one of --demo, --replay and --record");
  options.mode = *mode;
  const bool demo = options.mode == SendMode::Demo;
  const bool recording = options.mode == SendMode::Record;
  if ((options.seconds || rate) && !demo) throw UsageError("--seconds and --rate go with --demo");
  if (speed && options.mode != SendMode::Replay) throw UsageError("--speed goes with --replay");
  if (listenPort && !recording) throw UsageError("--listen-port goes with --record");
  if ((host || sendPort) && recording) throw UsageError("--record listens: give --listen-port, not --host or --port");

  options.transport = transport.value_or(Transport::Udp);
  const int ownPort = options.transport == Transport::Udp ? kUdpTelemetryPort : kTcpTelemetryPort;
  options.host = host.value_or(options.host);
  options.port = sendPort.value_or(ownPort);
  options.listenPort = listenPort.value_or(ownPort);
  options.rate = rate.value_or(options.rate);
  options.speed = speed.value_or(options.speed);
  return options;
}

}  // namespace mfi::send
