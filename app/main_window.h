#pragma once
// The main window Form1: a resizable tool window that shows the drawing
// surface stretched over its client area, and the owner of everything that
// runs: the flight state, CurrentPage, Transport, both listeners, the canvas,
// the sprites and the frame timer.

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
#include "display/qt/partial_redraw_canvas.h"
#include "display/qt/qpainter_canvas.h"
#include "telemetry/flight_state.h"
#include "telemetry/qt/tcp_listener.h"
#include "telemetry/qt/udp_listener.h"
#include "telemetry/telemetry_intake.h"

namespace mfi {

inline constexpr const char* kDesignedCaption = "Зелвар МФИ 1.2.1.2";

// Start-up cannot go on; the reason has been shown to the user.
class StartupFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TForm1 : public QWidget, private FrameWindow {
  Q_OBJECT
 public:
  // Builds the window with the TCP listener on, then runs FormCreate. Throws
  // StartupFailure when the TCP port, the surface or the artwork fails.
  TForm1();

  // Settings, listener, caption, page, flight state, surface and artwork,
  // frame timer, text renderers and sprites, in that order.
  void FormCreate();
  // Saves the settings; false (after telling the user) when the file could
  // not be written out, and the window then stays open.
  bool FormClose();
  void OmegaTimer1Timer();
  // Page selection offered by name; nothing is bound to them.
  void Button_TOClick();
  void Button_PILClick();

  // Shows the window after FormCreate, centring it when the settings fell back.
  void showAfterCreate();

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

  void readSettings();
  void setOuterWidth(int width);
  void reachOuterWidth();

  FlightState flightState_;
  int CurrentPage = 0;
  std::string Transport;
  ErrorReport errorReport_;
  TelemetryIntake intake_;
  QPainterCanvas OmegaScreen1;
  // The frames draw through it: a picture that stands still costs no drawing.
  PartialRedrawCanvas changesOnly_{OmegaScreen1};
  TcpListener ServerSocket1;
  UdpListener UDPServer;
  FrameTimer OmegaTimer1;
  std::optional<FlightPageSprites> sprites_;
  QImage shown_;  // the last finished frame, in pixels of its own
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
