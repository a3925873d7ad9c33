#pragma once
// The command line of mfi-send.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mfi::send {

enum class Transport { Udp, Tcp };
enum class SendMode { Demo, Replay, Record };

struct SendOptions {
  bool help = false;
  Transport transport = Transport::Udp;
  std::string host = "127.0.0.1";
  int port = 0;  // the transport's own port unless --port
  SendMode mode = SendMode::Demo;
  std::optional<double> seconds;  // --demo runs until stopped without it
  double rate = 30;               // demo lines a second
  std::string file;               // --replay and --record
  double speed = 1;               // replay pace, as a factor
  int listenPort = 0;             // the transport's own port unless --listen-port
};

inline constexpr const char* kSendUsage =
    "usage: mfi-send [--udp|--tcp] [--host 127.0.0.1] [--port N]\n"
    "                (--demo [--seconds S] [--rate HZ] | --replay FILE [--speed X] |\n"
    "                 --record FILE [--listen-port N])\n"
    "  --demo      sends a looping demo flight, 30 lines a second unless --rate\n"
    "  --replay    sends a recorded log at its recorded pace (--speed 2: twice as fast)\n"
    "  --record    listens and writes every arrival with its time, one a line\n"
    "              (CR and LF are left out of the text); Ctrl+C stops\n"
    "  UDP port 20083 and TCP port 20081 unless --port or --listen-port\n";

class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The arguments after the program name; UsageError says what is wrong.
SendOptions parseSendOptions(const std::vector<std::string>& arguments);

}  // namespace mfi::send
