#include "app/display_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "app/brightness_file.h"
#include "app/listening_report.h"
#include "app/window_frame.h"
#include "app/window_placement.h"
#include "display/artwork_directories.h"
#include "project_version.h"
#include "telemetry/qt/qt_listener_maker.h"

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
          CloseErrorBoxes, options.errorsToStderr ? ErrorReport::Shown::AsALine : ErrorReport::Shown::InABox),
      renderer_(DefaultArtworkDirectories()),
      telemetry_(
          MakeQtListener, flightState_,
          [this](const std::string& message) {
            if (!switchingOn_) {
              errorReport_.report(message);
              return;
            }
            std::fprintf(stderr, "%s\n",
                         CannotListenLine(*switchingOn_, telemetry_.port(*switchingOn_), options_.listenAddress, message)
                             .c_str());
            // On stderr, that line has said it all.
            if (!options_.errorsToStderr) errorReport_.report(message);
          },
          options.ports, options.listenAddress, options.multicastGroup),
      frames_(renderer_, errorReport_) {
  if (options.screenOnly) {
    frames_.addOutput(partOutput_);
  } else {
    frames_.addOutput(windowOutput_);
  }
  setWindowTitle(FromUtf8(kCaptionName) + ' ' + QString::fromLatin1(kProjectVersion));
  // Every pixel is painted from the picture; nothing needs clearing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // A transport chosen on the command line needs no TCP port of its own
  // meanwhile, so that displays sharing a multicast group start side by side.
  if (!listen(options.transport.value_or(Transport::Tcp), false)) {
    throw StartupFailure("The telemetry port cannot be opened");
  }
  startUp();
}

void DisplayWindow::startUp() {
  readSettings();
  readBrightness();
  // Any other word leaves the TCP listener on; the caption shows it as written.
  if (const std::optional<Transport> transport = TransportNamed(transportWord_)) {
    if (!listen(*transport, true)) {
      // Nobody may see the window: the failure must show in the exit status.
      if (options_.errorsToStderr) throw StartupFailure("The telemetry port cannot be opened");
      // The window is still shown, empty: no surface, no frames, no telemetry.
      return;
    }
  } else {
    std::fprintf(stderr, "%s\n", UnknownTransportLine(options_.settingsPath, transportWord_).c_str());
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
    frames_.start(PageContext{flightState_, canvas_, *sprites_}, page_, [this] { return staleWatch_.isStale(); });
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

void DisplayWindow::tellListening() const {
  for (const Transport transport : {Transport::Tcp, Transport::Udp}) {
    if (!telemetry_.isActive(transport)) continue;
    std::printf("%s\n",
                ListeningLine(transport, options_.listenAddress, telemetry_.port(transport), options_.multicastGroup)
                    .c_str());
  }
  // Read by whatever started the display, which may wait for it on a pipe.
  std::fflush(stdout);
}

void DisplayWindow::readSettings() {
  readSettingsFile();
  if (options_.transport) transportWord_ = SettingsWord(*options_.transport);
}

void DisplayWindow::readSettingsFile() {
  FileOperations files;
  const SettingsReading reading = ReadSettingsFile(options_.settingsPath, files);
  settingsDamaged_ = reading.damaged;
  if (!reading.problem.empty()) {
    std::string kept;
    if (settingsDamaged_) {
      const std::optional<std::string> keptAs = DamagedFilePath(options_.settingsPath);
      kept = keptAs ? ", and the file is kept as " + *keptAs + " when they are saved"
                    : ", and the file cannot be kept when they are saved: every name for it is taken";
    }
    std::fprintf(stderr, "mfi: %s; the fallback settings are used%s\n", reading.problem.c_str(), kept.c_str());
  }
  if (const std::optional<Settings>& settings = reading.settings) {
    // A placement that would lose the window is mended; one that can be seen stays.
    const std::vector<QRect> screens = ScreenAreas();
    placedWidth_ = HeldOuterWidth(settings->width, screens);
    placedAt_ = OnAScreen({settings->left, settings->top, placedWidth_, heightForWidth_(placedWidth_)}, screens,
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
  // A window that fills a screen or has no frame is placed by the settings
  // alone: they get back what they gave, whatever a window manager made of
  // the window meanwhile.
  const bool placedBySettings = options_.fullScreenOn != nullptr || options_.frameless;
  const QRect outer = outerSize_.frame();
  const QPoint at = !placedBySettings && WindowSystemTellsPlace() ? outer.topLeft() : placedAt_;
  const int width = placedBySettings ? placedWidth_ : outer.width();
  FileOperations files;
  const SaveResult result = WriteSettingsFile(options_.settingsPath, {at.x(), at.y(), width, page_, transportWord_},
                                             files, settingsDamaged_);
  if (result.outcome == SaveOutcome::Saved) return result.outcome;
  std::fprintf(stderr, "mfi: %s\n", result.error.c_str());
  if (result.outcome == SaveOutcome::NotCommitted && !options_.errorsToStderr) errorReport_.report(result.error);
  return result.outcome;
}

void DisplayWindow::readBrightness() {
  brightnessPath_ = BrightnessFilePath(options_.settingsPath);
  FileOperations files;
  const BrightnessReading reading = ReadBrightnessFile(brightnessPath_, files);
  if (!reading.problem.empty()) std::fprintf(stderr, "mfi: %s; full brightness is used\n", reading.problem.c_str());
  rememberedBrightness_ = reading.percent.value_or(kBrightestPercent);
  view_.setBrightnessPercent(options_.brightnessPercent.value_or(rememberedBrightness_));
}

void DisplayWindow::saveBrightness() {
  // A brightness only given on the command line is not remembered: it is
  // the start of that run alone.
  if (!brightnessChanged_ || view_.brightnessPercent() == rememberedBrightness_) return;
  FileOperations files;
  if (const std::optional<std::string> error = WriteBrightnessFile(brightnessPath_, view_.brightnessPercent(), files)) {
    std::fprintf(stderr, "mfi: %s\n", error->c_str());
    return;
  }
  rememberedBrightness_ = view_.brightnessPercent();
}

void DisplayWindow::setBrightness(int percent) {
  if (percent == view_.brightnessPercent()) return;
  view_.setBrightnessPercent(percent);
  brightnessChanged_ = true;
  update();
}

bool DisplayWindow::pressBrightnessButton(QPointF windowPoint) {
  const std::optional<QPointF> at = view_.pictureAt(windowPoint, size());
  if (!at) return false;
  const auto within = [&](QPointF centre) {
    const QPointF offset = *at - centre;
    return QPointF::dotProduct(offset, offset) <= kButtonReach * kButtonReach;
  };
  if (within(kBrighterButton)) {
    setBrightness(BrighterPercent(view_.brightnessPercent()));
    return true;
  }
  if (within(kDimmerButton)) {
    setBrightness(DimmerPercent(view_.brightnessPercent()));
    return true;
  }
  return false;
}

void DisplayWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_PageUp:
      setBrightness(BrighterPercent(view_.brightnessPercent()));
      return;
    case Qt::Key_Minus:
    case Qt::Key_PageDown:
      setBrightness(DimmerPercent(view_.brightnessPercent()));
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void DisplayWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (pressBrightnessButton(event->position())) return;
  // Only a window without a frame is placed by the mouse (a framed one has
  // its window manager's), and only where a window may place itself.
  if (!options_.frameless || !WindowSystemTellsPlace()) return;
  drag_.emplace(DragKindAt(event->position().toPoint(), size()), event->globalPosition().toPoint(), frameGeometry());
  placedBeforeDrag_ = placedAt_;
  widthBeforeDrag_ = placedWidth_;
}

void DisplayWindow::dragTo(QPoint pointer) {
  // As wide as a width the settings could give.
  const int widest = HeldOuterWidth(std::numeric_limits<int>::max(), ScreenAreas());
  const QRect dragged = drag_->frameFor(pointer, heightForWidth_, widest);
  if (drag_->kind() == DragKind::Move) {
    move(dragged.topLeft());
  } else if (dragged.width() != outerSize_.frame().width()) {
    outerSize_.setWidth(dragged.width());
    RequestClientHeight(*this, dragged.height());
  }
  // Kept at once for the settings, should the window be closed in mid-drag;
  // a window back where the drag began (or only clicked) keeps the place it had.
  const bool moved = dragged != drag_->startFrame();
  placedAt_ = moved ? dragged.topLeft() : placedBeforeDrag_;
  placedWidth_ = moved ? dragged.width() : widthBeforeDrag_;
}

void DisplayWindow::mouseMoveEvent(QMouseEvent* event) {
  if (drag_) dragTo(event->globalPosition().toPoint());
}

void DisplayWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (!drag_ || event->button() != Qt::LeftButton) return;
  dragTo(event->globalPosition().toPoint());
  drag_.reset();
}

void DisplayWindow::showPlaced() {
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
  const QImage& picture = frames_.picture();
  if (picture.isNull()) {
    view_.paintBars(painter, event->region(), size());
    painter.fillRect(view_.areaIn(size()), palette().window());
    return;
  }
  view_.paint(painter, event->region(), size(), picture);
}

void DisplayWindow::closeEvent(QCloseEvent* event) {
  closing_ = true;
  saveBrightness();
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
