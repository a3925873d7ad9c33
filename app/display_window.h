#pragma once
// The display's window: a resizable tool window that shows the picture of
// the frame loop, or the screen inside its bezel alone, stretched over its
// client area (letterboxed when it fills a screen) at the brightness its
// user chose, and the owner of everything
// that runs: the flight state, the page shown, the transport word of the
// settings, the telemetry input, the drawing surface, the sprites and the
// frame loop.

#include <QWidget>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/bezel_layout.h"
#include "app/brightness.h"
#include "app/error_log.h"
#include "app/error_report.h"
#include "app/frame_loop.h"
#include "app/outer_size.h"
#include "app/part_output.h"
#include "app/picture_view.h"
#include "app/settings_file.h"
#include "app/stale_watch.h"
#include "app/window_drag.h"
#include "app/window_output.h"
#include "display/display_setup.h"
#include "display/canvas.h"
#include "display/qt/list_renderer.h"
#include "telemetry/flight_state.h"
#include "telemetry/telemetry_input.h"

class QScreen;

namespace mfi {

// The caption names the program and its version; the transport follows it.
inline constexpr const char* kCaptionName = "Зелвар МФИ";

// How the window is started; by default as it always has been.
struct WindowOptions {
  std::string settingsPath = kSettingsFileName;
  TelemetryInput::Ports ports;
  std::optional<std::string> listenAddress;
  std::optional<MulticastGroup> multicastGroup;
  // In place of the settings file's transport, and saved into it; only this
  // one listens then, from the start.
  std::optional<Transport> transport;
  // No window frame: placed and sized by the settings alone.
  bool frameless = false;
  // Full screen on this screen, when set.
  QScreen* fullScreenOn = nullptr;
  // Only the screen inside the bezel is shown, and the height follows its proportions.
  bool screenOnly = false;
  // The brightness to start at, instead of the one remembered.
  std::optional<int> brightnessPercent;
  // Marks the page when no telemetry has come for this long, when set.
  std::optional<std::chrono::duration<double>> staleAfter;
  // Errors are printed on stderr instead of shown in a box that waits for a
  // click, and a start-up that cannot go on ends the program.
  bool errorsToStderr = false;
};

// Start-up cannot go on; the reason has been shown to the user.
class StartupFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DisplayWindow : public QWidget {
  Q_OBJECT
 public:
  // Builds the window with the TCP listener on (that of the chosen
  // transport, when one is), then starts it up. Throws StartupFailure when
  // that port, the surface or the artwork fails.
  explicit DisplayWindow(const WindowOptions& options = {});

  // Shows the started window, centred when the settings fell back.
  void showPlaced();

  // Each finished frame goes to `output` too, from now on; it must outlive
  // the window.
  void addFrameOutput(FrameOutput& output) { frames_.addOutput(output); }

  // A request to end the program (a signal, the session's end): a box that
  // is open is closed, the settings are saved as on closing, and the program
  // ends even when they cannot be, with a failing status then.
  void endOnRequest();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Settings, listener, caption, page, flight state, surface and artwork,
  // frame loop, text renderers and sprites, in that order.
  void startUp();
  // The file's settings, then those of the command line over them.
  void readSettings();
  void readSettingsFile();
  // Tells on stdout where the telemetry is listened for.
  void tellListening() const;
  // Saves the settings; a failure is told on stderr, and in the error
  // report too when the file could not be written out.
  SaveOutcome saveSettings();
  // The brightness to start at: the command line's, else the one remembered.
  void readBrightness();
  // Remembers the brightness when it was changed; a failure is told on stderr.
  void saveBrightness();
  void setBrightness(int percent);
  // Presses the brightness push-button under `windowPoint`, if there is one; whether there was.
  bool pressBrightnessButton(QPointF windowPoint);
  // Moves or resizes the window being dragged for the pointer at `pointer`,
  // and keeps its new place and width for the settings.
  void dragTo(QPoint pointer);
  // Switches the telemetry of `transport` on (or only it); a port that
  // cannot be taken is also told on stderr, with its transport and number.
  bool listen(Transport transport, bool only);

  WindowOptions options_;
  FlightState flightState_;
  int page_ = 0;
  std::string transportWord_;
  // The settings file holds the user's text, but not settings: it is kept
  // beside when the fallback is saved.
  bool settingsDamaged_ = false;
  ThrottledErrorLog errorLog_;
  ErrorReport errorReport_;
  Canvas canvas_;
  // Draws only what changed from list to list: a picture that stands still costs no drawing.
  ListRenderer renderer_;
  TelemetryInput telemetry_;
  // Whether no telemetry has come for longer than the options allow.
  StaleWatch staleWatch_{telemetry_.intake(), options_.staleAfter};
  OuterSize::HeightForWidth heightForWidth_ = options_.screenOnly ? ScreenOnlyHeight : LockedHeight;
  OuterSize outerSize_{*this, heightForWidth_};
  WindowOutput windowOutput_{*this, outerSize_};
  PictureView view_{options_.screenOnly ? kBezelScreenArea : QRect(0, 0, kSurfaceWidth, kSurfaceHeight),
                    options_.fullScreenOn != nullptr};
  // The window's output in place of windowOutput_ when only a part of the picture is shown.
  PartOutput partOutput_{*this, windowOutput_, view_};
  std::string brightnessPath_;
  // The brightness as remembered at start, to save only a change.
  int rememberedBrightness_ = kBrightestPercent;
  bool brightnessChanged_ = false;
  // A frameless window being moved or resized by the mouse.
  std::optional<WindowDrag> drag_;
  // Where the window was placed for the settings when the drag began.
  QPoint placedBeforeDrag_;
  int widthBeforeDrag_ = kFallbackWidth;
  std::optional<FlightPageSprites> sprites_;
  bool centreAtShow_ = false;
  // Where the settings put the window: written back where the window system
  // cannot tell the window's real place, and for a window without a frame or
  // one that fills a screen.
  QPoint placedAt_;
  int placedWidth_ = kFallbackWidth;
  bool startedUp_ = false;
  bool closing_ = false;
  bool endRequested_ = false;
  std::optional<Transport> switchingOn_;
  // Last, so that no frame outlives anything the drawing uses.
  FrameLoop frames_;
};

}  // namespace mfi
