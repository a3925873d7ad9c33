#pragma once
// The display's window: a resizable tool window that shows the picture of
// the frame loop stretched over its client area, and the owner of everything
// that runs: the flight state, the page shown, the transport word of the
// settings, the telemetry input, the drawing surface, the sprites and the
// frame loop.

#include <QWidget>

#include <optional>
#include <stdexcept>
#include <string>

#include "app/error_report.h"
#include "app/frame_loop.h"
#include "app/outer_size.h"
#include "display/display_setup.h"
#include "display/qt/qpainter_canvas.h"
#include "telemetry/flight_state.h"
#include "telemetry/qt/telemetry_input.h"

namespace mfi {

inline constexpr const char* kDesignedCaption = "Зелвар МФИ 1.2.1.2";

// Start-up cannot go on; the reason has been shown to the user.
class StartupFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DisplayWindow : public QWidget {
  Q_OBJECT
 public:
  // Builds the window with the TCP listener on, then starts it up. Throws
  // StartupFailure when the TCP port, the surface or the artwork fails.
  DisplayWindow();

  // Shows the started window, centred when the settings fell back.
  void showPlaced();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Settings, listener, caption, page, flight state, surface and artwork,
  // frame loop, text renderers and sprites, in that order.
  void startUp();
  void readSettings();
  // Saves the settings; false (after telling the user) when the file could
  // not be written out, and the window then stays open.
  bool saveSettings();

  FlightState flightState_;
  int page_ = 0;
  std::string transportWord_;
  ErrorReport errorReport_;
  QPainterCanvas surface_;
  TelemetryInput telemetry_;
  OuterSize outerSize_{*this};
  std::optional<FlightPageSprites> sprites_;
  bool centreAtShow_ = false;
  // Last, so that its drawing thread ends before anything the drawing uses.
  FrameLoop frames_;
};

}  // namespace mfi
