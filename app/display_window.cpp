#include "app/display_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "app/settings_file.h"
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
      frames_(*this, outerSize_, surface_, errorReport_) {
  setWindowTitle(FromUtf8(kDesignedCaption));
  // Every pixel is painted from the picture; nothing needs clearing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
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
    SetUpTextRenderers(surface_);
    sprites_ = CreateSprites(surface_);
    frames_.start(PageContext{flightState_, surface_, *sprites_}, page_);
  } catch (const std::exception& error) {
    // The message box runs an event loop; no frame may start without sprites.
    frames_.stop();
    ShowErrorBox(this, kStartupErrorCaption, error.what());
    throw StartupFailure(error.what());
  }
}

void DisplayWindow::readSettings() {
  FileOperations files;
  if (const std::optional<Settings> settings = ReadSettingsFile(kSettingsFileName, files)) {
    move(settings->left, settings->top);
    outerSize_.setWidth(settings->width);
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

bool DisplayWindow::saveSettings() {
  const QRect outer = frameGeometry();
  FileOperations files;
  const SaveResult result =
      WriteSettingsFile(kSettingsFileName, {outer.x(), outer.y(), outer.width(), page_, transportWord_}, files);
  if (result.outcome != SaveOutcome::NotCommitted) return true;
  errorReport_.report(result.error);
  return false;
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
  const QImage& picture = frames_.picture();
  if (picture.isNull()) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  // The picture is opaque: copying it is the same as blending it, and cheaper.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Only what changed is stretched, rectangle by rectangle and in bands of
  // rows: clipped to one rectangle, each row is one span for the raster
  // engine, and a band's spans are few enough to stay on this thread.
  for (const QRect& part : event->region()) {
    for (int top = part.top(); top <= part.bottom(); top += kBandRows) {
      painter.setClipRect(QRect(part.left(), top, part.width(), std::min(kBandRows, part.bottom() + 1 - top)));
      painter.drawImage(rect(), picture);
    }
  }
}

void DisplayWindow::closeEvent(QCloseEvent* event) {
  if (!saveSettings()) {
    event->ignore();
    return;
  }
  event->accept();
  frames_.stop();
  // A tool window does not count as the application's last window: closing it
  // would not end the event loop by itself.
  QCoreApplication::exit(0);
}

}  // namespace mfi
