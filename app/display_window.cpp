#include "app/display_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <thread>

#include "app/changed_area.h"
#include "app/frame_loop.h"
#include "app/settings_file.h"
#include "display/page_context.h"
#include "display/qt/row_bands.h"

namespace mfi {
namespace {

// A tool window whose title bar has a close button only.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DisplayWindow::DisplayWindow()
    : QWidget(nullptr, kWindowFlags),
      errorReport_([this](const std::string& message) { ShowErrorBox(this, kApplicationTitle, message); }),
      surface_(DefaultArtworkDirectories()),
      telemetry_(flightState_, [this](const std::string& message) { errorReport_.report(message); }),
      frameTimer_([this] { runFrame(); }) {
  setWindowTitle(FromUtf8(kDesignedCaption));
  // Every pixel is painted from the surface; nothing needs clearing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Runs on the drawing thread, while the GUI thread is held by the pause.
  surface_.setFrameSink([this](const QImage& surface) {
    drawnChange_ = ChangedTiles(shown_, surface);
    // A picture that stands still (no telemetry, a paused simulator) needs no paint.
    if (drawnChange_.isEmpty()) return;
    // Shared, not copied: the canvas starts each frame on pixels of its own
    // once the last ones are shared, so a frame that fails half-way never
    // reaches the screen.
    shown_ = surface;
  });
  if (!telemetry_.setActive(Transport::Tcp, true)) throw StartupFailure("The telemetry port cannot be opened");
  startUp();
}

void DisplayWindow::startUp() {
  readSettings();
  // Any other word leaves the TCP listener on; the caption shows it as written.
  if (const std::optional<Transport> transport = TransportNamed(transportWord_)) {
    // The window is still shown, empty: no surface, no frames, no telemetry.
    if (!telemetry_.listenOnly(*transport)) return;
  }
  setWindowTitle(windowTitle() + ' ' + FromUtf8(transportWord_));
  page_ = kFlightPage;
  flightState_.setStartValues();
  try {
    surface_.OpenSurface();
    surface_.LoadArtwork();
    frameTimer_.setEnabled(true);
    SetUpTextRenderers(surface_);
    sprites_ = CreateSprites(surface_);
  } catch (const std::exception& error) {
    // The message box runs an event loop; no frame may start without sprites.
    frameTimer_.setEnabled(false);
    ShowErrorBox(this, kStartupErrorCaption, error.what());
    throw StartupFailure(error.what());
  }
}

void DisplayWindow::readSettings() {
  if (const std::optional<Settings> settings = ReadSettingsFile(kSettingsFileName)) {
    move(settings->left, settings->top);
    setOuterWidth(settings->width);
    page_ = settings->page;
    transportWord_ = settings->transport;
    return;
  }
  centreAtShow_ = true;
  setOuterWidth(kFallbackWidth);
  resize(width(), kFallbackHeight);
  page_ = kFlightPage;
  transportWord_ = SettingsWord(Transport::Tcp);
}

bool DisplayWindow::saveSettings() {
  const QRect outer = frameGeometry();
  FileOperations files;
  const SaveResult result =
      WriteSettingsFile(kSettingsFileName, {outer.x(), outer.y(), outer.width(), page_, transportWord_}, files);
  if (result.outcome != SaveOutcome::NotCommitted) return true;
  errorReport_.report(result.error);
  return false;
}

void DisplayWindow::runFrame() {
  reachOuterWidth();
  PageContext page{flightState_, surface_, *sprites_};
  RunReportedFrame(*this, page, page_, errorReport_);
}

void DisplayWindow::showPlaced() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (centreAtShow_ && screen != nullptr) {
    const QRect area = screen->geometry();
    const QSize size = frameGeometry().size();
    move(std::max(0, area.x() + (area.width() - size.width()) / 2),
         std::max(0, area.y() + (area.height() - size.height()) / 2));
  }
  show();
}

void DisplayWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (shown_.isNull()) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  // The surface is opaque: copying it is the same as blending it, and cheaper.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Only what changed is stretched, rectangle by rectangle and in bands of
  // rows: clipped to one rectangle, each row is one span for the raster
  // engine, and a band's spans are few enough to stay on this thread.
  for (const QRect& part : event->region()) {
    for (int top = part.top(); top <= part.bottom(); top += kBandRows) {
      painter.setClipRect(QRect(part.left(), top, part.width(), std::min(kBandRows, part.bottom() + 1 - top)));
      painter.drawImage(rect(), shown_);
    }
  }
}

void DisplayWindow::closeEvent(QCloseEvent* event) {
  if (!saveSettings()) {
    event->ignore();
    return;
  }
  event->accept();
  frameTimer_.setEnabled(false);
  // A tool window does not count as the application's last window: closing it
  // would not end the event loop by itself.
  QCoreApplication::exit(0);
}

int DisplayWindow::outerWidth() const { return frameGeometry().width(); }

void DisplayWindow::setOuterHeight(int height) {
  const int frameExtra = frameGeometry().height() - this->height();
  const int clientHeight = height - frameExtra;
  if (clientHeight != this->height()) resize(width(), clientHeight);
}

void DisplayWindow::setOpacity(int opacity) { drawnOpacity_ = opacity; }

void DisplayWindow::pauseThenDraw(std::chrono::milliseconds pause, const std::function<void()>& draw) {
  drawing_.start(draw);
  std::this_thread::sleep_for(pause);
  const std::exception_ptr error = drawing_.wait();
  showDrawnFrame();
  if (error) std::rethrow_exception(error);
}

void DisplayWindow::showDrawnFrame() {
  if (drawnOpacity_ != opacity_) {
    opacity_ = drawnOpacity_;
    setWindowOpacity(opacity_ / static_cast<double>(kOpaque));
  }
  if (drawnChange_.isEmpty()) return;
  // Shown now, as the frame's last phase, rather than from a later turn of
  // the event loop, where the next frame could come first.
  repaint(WindowArea(drawnChange_, shown_.size(), size()));
  drawnChange_ = QRegion();
}

void DisplayWindow::setOuterWidth(int width) {
  resize(width - (frameGeometry().width() - this->width()), height());
  outerWidthToReach_ = width;
}

void DisplayWindow::reachOuterWidth() {
  if (!outerWidthToReach_) return;
  const int frameExtra = frameGeometry().width() - width();
  if (frameExtra == 0) return;
  resize(*outerWidthToReach_ - frameExtra, height());
  outerWidthToReach_.reset();
}

}  // namespace mfi
