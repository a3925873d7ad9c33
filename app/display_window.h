#pragma once
// The display's window: a resizable tool window that shows the drawing
// surface stretched over its client area, and the owner of everything that
// runs: the flight state, the page shown, the transport word of the settings,
// the telemetry input, the drawing surface, the sprites and the frame timer.

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/drawing_thread.h"
#include "app/error_report.h"
#include "app/frame_timer.h"
#include "display/display_setup.h"
#include "display/frame.h"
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

class DisplayWindow : public QWidget, private FrameWindow {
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
  int outerWidth() const override;
  void setOuterHeight(int height) override;
  void setOpacity(int opacity) override;
  // The picture is drawn on the drawing thread while the GUI thread sleeps;
  // its opacity and its changed pixels reach the window afterwards.
  void pauseThenDraw(std::chrono::milliseconds pause, const std::function<void()>& draw) override;
  void showDrawnFrame();

  // Settings, listener, caption, page, flight state, surface and artwork,
  // frame timer, text renderers and sprites, in that order.
  void startUp();
  // Saves the settings; false (after telling the user) when the file could
  // not be written out, and the window then stays open.
  bool saveSettings();
  void runFrame();
  void readSettings();
  void setOuterWidth(int width);
  void reachOuterWidth();

  FlightState flightState_;
  int page_ = 0;
  std::string transportWord_;
  ErrorReport errorReport_;
  QPainterCanvas surface_;
  TelemetryInput telemetry_;
  FrameTimer frameTimer_;
  std::optional<FlightPageSprites> sprites_;
  QImage shown_;  // the last finished frame
  int opacity_ = kOpaque;
  // What the last drawing did to the window, until the pause has ended.
  int drawnOpacity_ = kOpaque;
  QRegion drawnChange_;  // in surface pixels
  bool centreAtShow_ = false;
  // The outer width the settings asked for, until the window manager's frame
  // is known and the client width can be set from it.
  std::optional<int> outerWidthToReach_;
  // Last, so that it ends before anything its drawing uses.
  DrawingThread drawing_;
};

}  // namespace mfi
