#include "app/display_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/window_placement.h"
#include "project_version.h"
#include "display/qt/row_bands.h"

namespace mfi {
namespace {

// A tool window whose title bar has a close button only.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
// For a screen behind a bezel: nothing but the picture.
constexpr Qt::WindowFlags kFramelessFlags = Qt::Tool | Qt::FramelessWindowHint;
// A window manager may refuse to let a tool window fill the screen (openbox
// does), so a full-screen window is an ordinary one.
constexpr Qt::WindowFlags kFullScreenFlags = Qt::Window;

Qt::WindowFlags FlagsFor(const WindowOptions& options) {
  if (options.fullScreenOn != nullptr) return kFullScreenFlags;
  return options.frameless ? kFramelessFlags : kWindowFlags;
}

std::vector<QRect> ScreenAreas() {
  std::vector<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->geometry());
  return areas;
}

QRect PrimaryArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry() : QRect();
}

// Where the window system cannot tell a window's real place (Wayland), the
// place the settings gave is written back instead of a made-up one.
bool WindowSystemTellsPlace() { return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

std::string ListenAddressText(const WindowOptions& options) { return options.listenAddress.value_or("0.0.0.0"); }

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DisplayWindow::DisplayWindow(const WindowOptions& options)
    : QWidget(nullptr, FlagsFor(options)),
      options_(options),
      errorReport_(
          [this](const std::string& message) {
            if (options_.errorsToStderr) {
              errorLog_.log(message);
            } else {
              ShowErrorBox(this, kApplicationTitle, message);
            }
          },
          CloseErrorBoxes),
      renderer_(DefaultArtworkDirectories()),
      telemetry_(
          flightState_,
          [this](const std::string& message) {
            if (!switchingOn_) {
              errorReport_.report(message);
              return;
            }
            std::fprintf(stderr, "mfi: cannot listen on %s port %u at %s: %s\n",
                         std::string(SettingsWord(*switchingOn_)).c_str(), telemetry_.port(*switchingOn_),
                         ListenAddressText(options_).c_str(), message.c_str());
            // On stderr, that line has said it all.
            if (!options_.errorsToStderr) errorReport_.report(message);
          },
          options.ports, options.listenAddress, options.multicastGroup),
      frames_(renderer_, errorReport_) {
  if (!options.headless) frames_.addOutput(windowOutput_);
  setWindowTitle(FromUtf8(kCaptionName) + ' ' + QString::fromLatin1(kProjectVersion));
  // Every pixel is painted from the picture; nothing needs clearing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  if (!listen(Transport::Tcp, false)) throw StartupFailure("The telemetry port cannot be opened");
  startUp();
}

void DisplayWindow::startUp() {
  readSettings();
  // Any other word leaves the TCP listener on; the caption shows it as written.
  if (const std::optional<Transport> transport = TransportNamed(transportWord_)) {
    if (!listen(*transport, true)) {
      // Nobody may see the window: the failure must show in the exit status.
      if (options_.errorsToStderr) throw StartupFailure("The telemetry port cannot be opened");
      // The window is still shown, empty: no surface, no frames, no telemetry.
      return;
    }
  } else {
    std::fprintf(stderr,
                 "mfi: settings file %s, line 5: unknown transport %s (tcp or udp, in small letters); TCP is used\n",
                 options_.settingsPath.c_str(), QuotedSettingsText(transportWord_).c_str());
  }
  tellListening();
  setWindowTitle(windowTitle() + ' ' + FromUtf8(transportWord_));
  page_ = kFlightPage;
  flightState_.setStartValues();
  try {
    renderer_.openSurface();
    renderer_.loadArtwork();
    sprites_ = StartFlightPage(canvas_);
    renderer_.setFonts(canvas_.Fonts());
    if (options_.fullScreenOn != nullptr) windowOutput_.fillScreen();
    frames_.start(PageContext{flightState_, canvas_, *sprites_}, page_, [this] { return isStale(); });
  } catch (const std::exception& error) {
    // The message box runs an event loop; no frame may start without sprites.
    frames_.stop();
    std::fprintf(stderr, "mfi: %s\n", error.what());
    if (!options_.errorsToStderr) ShowErrorBox(this, kStartupErrorCaption, error.what());
    throw StartupFailure(error.what());
  }
  startedUp_ = true;
}

bool DisplayWindow::listen(Transport transport, bool only) {
  switchingOn_ = transport;
  const bool listening = only ? telemetry_.listenOnly(transport) : telemetry_.setActive(transport, true);
  switchingOn_.reset();
  return listening;
}

bool DisplayWindow::isStale() {
  if (!options_.staleAfter) return false;
  const auto now = std::chrono::steady_clock::now();
  const std::uint64_t wholeLines = telemetry_.intake().wholeLines();
  if (wholeLines != wholeLinesSeen_) {
    wholeLinesSeen_ = wholeLines;
    lastWholeLine_ = now;
  }
  return now - lastWholeLine_ > *options_.staleAfter;
}

void DisplayWindow::tellListening() const {
  for (const Transport transport : {Transport::Tcp, Transport::Udp}) {
    if (!telemetry_.isActive(transport)) continue;
    const bool joined = transport == Transport::Udp && options_.multicastGroup;
    std::printf("mfi: listening for telemetry on %s %s port %u%s%s\n", std::string(SettingsWord(transport)).c_str(),
                ListenAddressText(options_).c_str(), telemetry_.port(transport),
                joined ? ", multicast group " : "", joined ? options_.multicastGroup->address.c_str() : "");
  }
  // Read by whatever started the display, which may wait for it on a pipe.
  std::fflush(stdout);
}

void DisplayWindow::readSettings() {
  FileOperations files;
  const SettingsReading reading = ReadSettingsFile(options_.settingsPath, files);
  // Headless, nothing is saved over the file, so nothing needs keeping.
  settingsDamaged_ = reading.damaged && !options_.headless;
  if (!reading.problem.empty()) {
    const std::string kept = settingsDamaged_ ? ", and the file is kept as " + DamagedFilePath(options_.settingsPath) +
                                                    " when they are saved"
                                              : "";
    std::fprintf(stderr, "mfi: %s; the fallback settings are used%s\n", reading.problem.c_str(), kept.c_str());
  }
  if (const std::optional<Settings>& settings = reading.settings) {
    // A placement that would lose the window is mended; one that can be seen stays.
    const std::vector<QRect> screens = ScreenAreas();
    placedWidth_ = HeldOuterWidth(settings->width, screens);
    placedAt_ = OnAScreen({settings->left, settings->top, placedWidth_, LockedHeight(placedWidth_)}, screens,
                          PrimaryArea());
    move(placedAt_);
    outerSize_.setWidth(placedWidth_);
    page_ = settings->page;
    transportWord_ = settings->transport;
    return;
  }
  centreAtShow_ = true;
  outerSize_.setWidth(kFallbackWidth);
  resize(width(), kFallbackHeight);
  page_ = kFlightPage;
  transportWord_ = SettingsWord(Transport::Tcp);
}

SaveOutcome DisplayWindow::saveSettings() {
  // Headless, the window never had a place of its own, and nothing else in
  // the settings changes while the display runs: the file stays as it was.
  if (options_.headless) return SaveOutcome::Saved;
  // A window that fills a screen or has no frame is placed by the settings
  // alone: they get back what they gave, whatever a window manager made of
  // the window meanwhile.
  const bool placedBySettings = options_.fullScreenOn != nullptr || options_.frameless;
  const QRect outer = outerSize_.frame();
  const QPoint at = !placedBySettings && WindowSystemTellsPlace() ? outer.topLeft() : placedAt_;
  const int width = placedBySettings ? placedWidth_ : outer.width();
  FileOperations files;
  const std::optional<std::string> keepOldAs =
      settingsDamaged_ ? std::optional(DamagedFilePath(options_.settingsPath)) : std::nullopt;
  const SaveResult result =
      WriteSettingsFile(options_.settingsPath, {at.x(), at.y(), width, page_, transportWord_}, files, keepOldAs);
  if (result.outcome == SaveOutcome::Saved) return result.outcome;
  std::fprintf(stderr, "mfi: %s\n", result.error.c_str());
  if (result.outcome == SaveOutcome::NotCommitted && !options_.errorsToStderr) errorReport_.report(result.error);
  return result.outcome;
}

void DisplayWindow::showPlaced() {
  if (options_.headless) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (centreAtShow_ && screen != nullptr) {
    const QRect area = screen->geometry();
    const QSize size = frameGeometry().size();
    move(std::max(0, area.x() + (area.width() - size.width()) / 2),
         std::max(0, area.y() + (area.height() - size.height()) / 2));
    placedAt_ = pos();
  }
  if (options_.fullScreenOn != nullptr) {
    // The screen is chosen on the native window: on Wayland a position would not choose it.
    create();
    windowHandle()->setScreen(options_.fullScreenOn);
    setGeometry(options_.fullScreenOn->geometry());
    showFullScreen();
    return;
  }
  show();
}

void DisplayWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The bars beside a letterboxed picture; frames repaint only the picture.
  const QRect shownIn = windowOutput_.pictureArea();
  for (const QRect& bar : event->region().subtracted(shownIn)) painter.fillRect(bar, Qt::black);
  const QImage& picture = frames_.picture();
  if (picture.isNull()) {
    painter.fillRect(shownIn, palette().window());
    return;
  }
  // The picture is opaque: copying it is the same as blending it, and cheaper.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Only what changed is stretched, rectangle by rectangle in bands of rows:
  // a draw clipped to one such rectangle has too few spans for the raster
  // engine to hand it to its threads, which would cost more than the draw.
  for (const QRect& part : event->region().intersected(shownIn)) {
    for (int top = part.top(); top <= part.bottom(); top += kBandRows) {
      painter.setClipRect(QRect(part.left(), top, part.width(), std::min(kBandRows, part.bottom() + 1 - top)));
      painter.drawImage(shownIn, picture);
    }
  }
}

void DisplayWindow::closeEvent(QCloseEvent* event) {
  closing_ = true;
  const SaveOutcome saved = saveSettings();
  closing_ = false;
  // A file that could not be written out keeps the window open for another
  // try, unless nobody was shown why or the program is asked to end.
  if (saved == SaveOutcome::NotCommitted && !options_.errorsToStderr && !endRequested_) {
    event->ignore();
    return;
  }
  event->accept();
  frames_.stop();
  // A tool window does not count as the application's last window: closing it
  // would not end the event loop by itself. A start-up that failed half-way
  // (a port in use), or settings that were not saved, say so in the exit status.
  QCoreApplication::exit(startedUp_ && saved == SaveOutcome::Saved ? EXIT_SUCCESS : EXIT_FAILURE);
}

void DisplayWindow::endOnRequest() {
  endRequested_ = true;
  errorReport_.closeAll();
  // Within a close, its box has just been closed: that close now ends the program.
  if (!closing_) close();
}

}  // namespace mfi
