#include "app/main_window.h"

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

TForm1::TForm1()
    : QWidget(nullptr, kWindowFlags),
      errorReport_([this](const std::string& message) { ShowErrorBox(this, kApplicationTitle, message); }),
      intake_(flightState_),
      OmegaScreen1(DefaultArtworkDirectories()),
      ServerSocket1(
          kTcpTelemetryPort, [this](std::string_view line) { intake_.ServerSocket1ClientRead(line); },
          [this](const std::string& message) { errorReport_.report(message); }),
      UDPServer(
          kUdpTelemetryPort, [this](std::string_view datagram) { intake_.UDPServerUDPRead(datagram); },
          [this](const std::string& message) { errorReport_.report(message); }),
      OmegaTimer1([this] { OmegaTimer1Timer(); }) {
  setWindowTitle(FromUtf8(kDesignedCaption));
  // Every pixel is painted from the surface; nothing needs clearing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Runs on the drawing thread, while the GUI thread is held by the pause.
  OmegaScreen1.setFrameSink([this](const QImage& surface, const QRegion& drawn) {
    drawnChange_ = TakeChangedTiles(shown_, surface, drawn);
  });
  if (!ServerSocket1.setActive(true)) throw StartupFailure("The telemetry port cannot be opened");
  FormCreate();
}

void TForm1::FormCreate() {
  readSettings();
  if (Transport == kTransportTcp) {
    ServerSocket1.setActive(true);
    UDPServer.setActive(false);
  } else if (Transport == kTransportUdp) {
    ServerSocket1.setActive(false);
    // The window is still shown, empty: no surface, no frames, no telemetry.
    if (!UDPServer.setActive(true)) return;
  }
  setWindowTitle(windowTitle() + ' ' + FromUtf8(Transport));
  CurrentPage = kFlightPage;
  flightState_.setStartValues();
  try {
    OmegaScreen1.OpenSurface();
    sprites_ = StartFlightPage(changesOnly_);
    OmegaTimer1.setEnabled(true);
  } catch (const std::exception& error) {
    // The message box runs an event loop; no frame may start without sprites.
    OmegaTimer1.setEnabled(false);
    ShowErrorBox(this, kStartupErrorCaption, error.what());
    throw StartupFailure(error.what());
  }
}

void TForm1::readSettings() {
  if (const std::optional<Settings> settings = ReadSettingsFile(kSettingsFileName)) {
    move(settings->left, settings->top);
    setOuterWidth(settings->width);
    CurrentPage = settings->page;
    Transport = settings->transport;
    return;
  }
  centreAtShow_ = true;
  setOuterWidth(kFallbackWidth);
  resize(width(), kFallbackHeight);
  CurrentPage = kFlightPage;
  Transport = kTransportTcp;
}

bool TForm1::FormClose() {
  const QRect outer = frameGeometry();
  FileOperations files;
  const SaveResult result =
      WriteSettingsFile(kSettingsFileName, {outer.x(), outer.y(), outer.width(), CurrentPage, Transport}, files);
  if (result.outcome != SaveOutcome::NotCommitted) return true;
  errorReport_.report(result.error);
  return false;
}

void TForm1::OmegaTimer1Timer() {
  reachOuterWidth();
  PageContext page{flightState_, changesOnly_, *sprites_};
  RunReportedFrame(*this, page, CurrentPage, errorReport_);
}

void TForm1::Button_TOClick() { CurrentPage = kTacticalPage; }

void TForm1::Button_PILClick() { CurrentPage = kFlightPage; }

void TForm1::showAfterCreate() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (centreAtShow_ && screen != nullptr) {
    const QRect area = screen->geometry();
    const QSize size = frameGeometry().size();
    move(std::max(0, area.x() + (area.width() - size.width()) / 2),
         std::max(0, area.y() + (area.height() - size.height()) / 2));
  }
  show();
}

void TForm1::paintEvent(QPaintEvent* event) {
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

void TForm1::closeEvent(QCloseEvent* event) {
  if (!FormClose()) {
    event->ignore();
    return;
  }
  event->accept();
  OmegaTimer1.setEnabled(false);
  // A tool window does not count as the application's last window: closing it
  // would not end the event loop by itself.
  QCoreApplication::exit(0);
}

int TForm1::outerWidth() const { return frameGeometry().width(); }

void TForm1::setOuterHeight(int height) {
  const int frameExtra = frameGeometry().height() - this->height();
  const int clientHeight = height - frameExtra;
  if (clientHeight != this->height()) resize(width(), clientHeight);
}

void TForm1::setOpacity(int opacity) { drawnOpacity_ = opacity; }

void TForm1::pauseThenDraw(std::chrono::milliseconds pause, const std::function<void()>& draw) {
  drawing_.start(draw);
  std::this_thread::sleep_for(pause);
  const std::exception_ptr error = drawing_.wait();
  showDrawnFrame();
  if (error) std::rethrow_exception(error);
}

void TForm1::showDrawnFrame() {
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

void TForm1::setOuterWidth(int width) {
  resize(width - (frameGeometry().width() - this->width()), height());
  outerWidthToReach_ = width;
}

void TForm1::reachOuterWidth() {
  if (!outerWidthToReach_) return;
  const int frameExtra = frameGeometry().width() - width();
  if (frameExtra == 0) return;
  resize(*outerWidthToReach_ - frameExtra, height());
  outerWidthToReach_.reset();
}

}  // namespace mfi
