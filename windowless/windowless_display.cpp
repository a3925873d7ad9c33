#include "windowless/windowless_display.h"

#include <cstdio>
#include <exception>
#include <thread>
#include <utility>

#include "app/file_operations.h"
#include "app/frame_pace.h"
#include "app/listening_report.h"
#include "display/frame.h"
#include "telemetry/asio/asio_listener_maker.h"

namespace mfi {

WindowlessDisplay::WindowlessDisplay(boost::asio::io_context& io, const WindowlessOptions& options,
                                     ListHandOff handOff)
    : options_(options),
      handOff_(std::move(handOff)),
      telemetry_(
          AsioListenerMaker(io), flightState_,
          [this](const std::string& message) {
            if (switchingOn_) {
              std::fprintf(stderr, "%s\n",
                           CannotListenLine(*switchingOn_, telemetry_.port(*switchingOn_), options_.listenAddress,
                                            message)
                               .c_str());
              return;
            }
            errorLog_.log(message);
          },
          options.ports, options.listenAddress, options.multicastGroup) {
  // As the window does: a transport chosen on the command line needs no TCP
  // port of its own meanwhile, so that displays sharing a multicast group start side by side.
  if (!listen(options_.transport.value_or(Transport::Tcp), false)) {
    throw WindowlessStartFailure("The telemetry port cannot be opened");
  }
  readSettings();
  if (const std::optional<Transport> transport = TransportNamed(transportWord_)) {
    if (!listen(*transport, true)) throw WindowlessStartFailure("The telemetry port cannot be opened");
  } else {
    std::fprintf(stderr, "%s\n", UnknownTransportLine(options_.settingsPath, transportWord_).c_str());
  }
  tellListening();
  flightState_.setStartValues();
  try {
    sprites_ = StartFlightPage(canvas_);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mfi: %s\n", error.what());
    throw WindowlessStartFailure(error.what());
  }
  page_.emplace(PageContext{flightState_, canvas_, *sprites_});
}

void WindowlessDisplay::readSettings() {
  FileOperations files;
  const SettingsReading reading = ReadSettingsFile(options_.settingsPath, files);
  // Nothing is ever saved over the file, so a damaged one needs no keeping.
  if (!reading.problem.empty()) std::fprintf(stderr, "mfi: %s; the fallback settings are used\n", reading.problem.c_str());
  settings_ = reading.settings;
  transportWord_ = settings_ ? settings_->transport : std::string(SettingsWord(Transport::Tcp));
  if (options_.transport) transportWord_ = SettingsWord(*options_.transport);
}

bool WindowlessDisplay::listen(Transport transport, bool only) {
  switchingOn_ = transport;
  const bool listening = only ? telemetry_.listenOnly(transport) : telemetry_.setActive(transport, true);
  switchingOn_.reset();
  return listening;
}

void WindowlessDisplay::tellListening() const {
  for (const Transport transport : {Transport::Tcp, Transport::Udp}) {
    if (!telemetry_.isActive(transport)) continue;
    std::printf("%s\n", ListeningLine(transport, options_.listenAddress, telemetry_.port(transport),
                                      options_.multicastGroup)
                            .c_str());
  }
  // Read by whatever started the display, which may wait for it on a pipe.
  std::fflush(stdout);
}

void WindowlessDisplay::runFrame() {
  const bool stale = staleWatch_.isStale();
  const auto pauseEnds = std::chrono::steady_clock::now() + kFramePause;
  const DrawList& list = DrawFrame(*page_, kFlightPage, stale);
  if (const std::optional<std::string_view> error = list.error()) {
    errorLog_.log(std::string(*error));
  } else {
    handOff_(list);
  }
  // Nothing the drawing reads changes while the thread is held: telemetry
  // that comes meanwhile is taken up before the next frame, as in the window.
  std::this_thread::sleep_until(pauseEnds);
}

}  // namespace mfi
