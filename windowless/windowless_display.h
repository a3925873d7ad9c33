#pragma once
// The display without a window of its own: the owner of everything a run
// without one needs (the flight state, the telemetry input on Boost.Asio,
// the canvas and the page's sprites). Each frame's drawing list goes to
// browsers through the caller's hand-off; nothing is drawn here.
//
// Everything runs on the thread that runs the io_context: the listeners'
// arrivals between frames, and each frame, which holds the thread for the
// display's pause, as the window's frame loop does.

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/error_log.h"
#include "app/settings_file.h"
#include "app/stale_watch.h"
#include "display/canvas.h"
#include "display/display_setup.h"
#include "display/draw_list.h"
#include "display/page_context.h"
#include "telemetry/flight_state.h"
#include "telemetry/listener.h"
#include "telemetry/telemetry_input.h"
#include "telemetry/transport.h"

namespace mfi {

struct WindowlessOptions {
  std::string settingsPath = kSettingsFileName;
  TelemetryInput::Ports ports;
  // The listeners' address; every IPv4 interface when none.
  std::optional<std::string> listenAddress;
  std::optional<MulticastGroup> multicastGroup;
  // In place of the settings file's transport. Never written back: a run
  // without a window leaves the settings file as it was read.
  std::optional<Transport> transport;
  std::optional<std::chrono::duration<double>> staleAfter;
};

// The display cannot start; the reason has been told on stderr.
class WindowlessStartFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WindowlessDisplay {
 public:
  // Takes each finished frame's list, lent for the call; a list that broke
  // off with an error is not handed over, so browsers keep the last whole picture.
  using ListHandOff = std::function<void(const DrawList& list)>;

  // Listens for TCP telemetry (that of the chosen transport, when one is),
  // reads the settings, then listens as they say and starts the page.
  // Throws WindowlessStartFailure.
  WindowlessDisplay(boost::asio::io_context& io, const WindowlessOptions& options, ListHandOff handOff);

  // The settings as read; nothing when they fell back.
  const std::optional<Settings>& settings() const { return settings_; }

  // One frame: drawn, handed off, then the thread is held for the rest of the pause.
  void runFrame();

 private:
  void readSettings();
  bool listen(Transport transport, bool only);
  void tellListening() const;

  WindowlessOptions options_;
  ListHandOff handOff_;
  FlightState flightState_;
  ThrottledErrorLog errorLog_;
  std::optional<Transport> switchingOn_;
  TelemetryInput telemetry_;
  StaleWatch staleWatch_{telemetry_.intake(), options_.staleAfter};
  std::optional<Settings> settings_;
  std::string transportWord_;
  Canvas canvas_;
  std::optional<FlightPageSprites> sprites_;
  std::optional<PageContext> page_;
};

}  // namespace mfi
