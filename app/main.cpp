// The display program: one window that shows the flight page from the
// telemetry it receives, until the window is closed; with --web, browsers
// are shown the same picture, and with --headless only they are.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QScreen>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/bezel_layout.h"
#include "app/command_line.h"
#include "app/display_window.h"
#include "app/pixel_transport.h"
#include "app/termination_signals.h"
#include "app/web/list_stream.h"
#include "display/qt/artwork_pictures.h"
#include "web/browser_server.h"
#include "web/display_files.h"
#include "web/list_frame.h"
#include "project_version.h"

namespace {

constexpr int kUsageStatus = 2;

int RefuseUsage(const std::string& message) {
  std::fprintf(stderr, "mfi: %s\n%s", message.c_str(), mfi::kUsage);
  return kUsageStatus;
}

// On a Wayland desktop a window can neither place itself nor fade: run on X11
// (XWayland) there, unless the user chose a Qt platform.
void PreferX11(const mfi::CommandLine& line) {
  const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !line.qtArguments.empty();
  if (!platformChosen && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
  }
}

// The settings file in the user's configuration folder, which is created; nothing when it cannot be.
std::optional<std::string> UserSettingsPath() {
  // $XDG_CONFIG_HOME, or ~/.config when it is unset.
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) return std::nullopt;
  const QString folder = base + QStringLiteral("/zelvar-mfi");
  if (!QDir().mkpath(folder)) return std::nullopt;
  return (folder + QStringLiteral("/") + QString::fromUtf8(mfi::kSettingsFileName)).toStdString();
}

QScreen* ScreenNamed(const std::string& name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name().toStdString() == name) return screen;
  }
  return nullptr;
}

QHostAddress WebAddress(const mfi::CommandLine& line) {
  const std::optional<std::string>& address = line.web->address ? line.web->address : line.listenAddress;
  return address ? QHostAddress(QString::fromStdString(*address)) : QHostAddress(QHostAddress::Any);
}

// Where browsers find the page: every IPv4 address of this computer's
// interfaces that are up when the server listens on all of them, this
// computer's own address last.
std::vector<QString> PageAddresses(const QHostAddress& listening, std::uint16_t port) {
  std::vector<QHostAddress> hosts;
  if (listening != QHostAddress(QHostAddress::Any)) {
    hosts.push_back(listening);
  } else {
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
      if (!networkInterface.flags().testFlag(QNetworkInterface::IsUp)) continue;
      if (networkInterface.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
      for (const QNetworkAddressEntry& entry : networkInterface.addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) hosts.push_back(entry.ip());
      }
    }
    hosts.push_back(QHostAddress(QHostAddress::LocalHost));
  }
  std::vector<QString> pages;
  for (const QHostAddress& host : hosts) pages.push_back(QStringLiteral("http://%1:%2/").arg(host.toString()).arg(port));
  return pages;
}

void TellPageAddresses(const QHostAddress& listening, std::uint16_t port) {
  for (const QString& page : PageAddresses(listening, port)) {
    std::printf("mfi: browsers find the display at %s\n", page.toStdString().c_str());
  }
  std::fflush(stdout);
}

std::string ScreenNames() {
  std::string names;
  for (const QScreen* screen : QGuiApplication::screens()) names += (names.empty() ? "" : ", ") + screen->name().toStdString();
  return names;
}

}  // namespace

int main(int argc, char* argv[]) {
#ifdef SIGPIPE
  // Whoever reads stdout may go (mfi | head): a write to it then fails, and
  // the display goes on and saves its settings as usual.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // Before any thread exists, so that every thread leaves the signals to the
  // window; watched from the start, so that a request to end is heard even
  // while a start-up error is on the screen.
  mfi::TerminationSignals termination;

  const auto parsed = mfi::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* refused = std::get_if<mfi::UsageError>(&parsed)) return RefuseUsage(refused->message);
  const mfi::CommandLine& line = std::get<mfi::CommandLine>(parsed);
  if (line.help) {
    std::fputs(mfi::kUsage, stdout);
    return EXIT_SUCCESS;
  }
  if (line.version) {
    std::printf("mfi %s\n", mfi::kProjectVersion);
    return EXIT_SUCCESS;
  }

  if (line.headless) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  } else {
    PreferX11(line);
  }
  mfi::SendPixelsThroughTheConnection();
  // Window sizes and positions are screen pixels whatever the pixel density.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  // Qt sees its own options only.
  std::vector<char*> qtArgv = {argv[0]};
  std::vector<std::string> qtArguments = line.qtArguments;
  for (std::string& argument : qtArguments) qtArgv.push_back(argument.data());
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(qtArgv.size()) - 1;
  QApplication application(qtArgc, qtArgv.data());
  // Closing the main window ends the program explicitly, once its settings are saved.
  QApplication::setQuitOnLastWindowClosed(false);

  mfi::WindowOptions options;
  options.settingsPath = line.settingsPath;
  if (line.userConfig) {
    const std::optional<std::string> path = UserSettingsPath();
    if (!path) {
      std::fputs("mfi: the user's configuration folder cannot be created\n", stderr);
      return EXIT_FAILURE;
    }
    options.settingsPath = *path;
  }
  if (line.tcpPort) options.ports[mfi::Transport::Tcp] = *line.tcpPort;
  if (line.udpPort) options.ports[mfi::Transport::Udp] = *line.udpPort;
  options.listenAddress = line.listenAddress;
  options.multicastGroup = line.multicastGroup;
  options.transport = line.transport;
  options.frameless = line.frameless;
  options.screenOnly = line.screenOnly;
  options.brightnessPercent = line.brightnessPercent;
  if (line.fullScreen) {
    options.fullScreenOn = line.fullScreen->empty() ? QGuiApplication::primaryScreen() : ScreenNamed(*line.fullScreen);
    if (options.fullScreenOn == nullptr) {
      return RefuseUsage("no screen named " + *line.fullScreen + " (screens: " + ScreenNames() + ")");
    }
  }
  if (line.staleAfterSeconds) options.staleAfter = std::chrono::duration<double>(*line.staleAfterSeconds);
  options.headless = line.headless;
  options.errorsToStderr = line.errorsToStderr;

  // Before the window, whose frames it is shown: it outlives them.
  std::optional<mfi::BrowserServer> browserServer;
  std::optional<mfi::ListStream> browsers;
  if (line.web) {
    mfi::ServedFiles files;
    if (const std::optional<std::string> failure = mfi::AddDisplayFiles(files, mfi::DefaultArtworkDirectories())) {
      std::fprintf(stderr, "mfi: cannot serve browsers: %s\n", failure->c_str());
      return EXIT_FAILURE;
    }
    mfi::BrowserServerOptions server;
    server.address = WebAddress(line).toString().toStdString();
    server.port = line.web->port;
    server.streamLimit = line.webClients;
    server.addedHostNames = line.webHostNames;
    if (line.screenOnly) {
      const QRect& screen = mfi::kBezelScreenArea;
      server.shownArea = {screen.x(), screen.y(), screen.width(), screen.height()};
    }
    server.keepAliveMessage = mfi::UnchangedListMessage();
    browserServer.emplace(std::move(server), std::move(files));
    if (const std::optional<std::string> failure = browserServer->start()) {
      std::fprintf(stderr, "mfi: cannot serve browsers on port %u: %s\n", line.web->port, failure->c_str());
      return EXIT_FAILURE;
    }
    browsers.emplace(*browserServer);
  }

  std::optional<mfi::DisplayWindow> window;
  bool endRequested = false;
  termination.watch(&application, [&] {
    if (window) {
      window->endOnRequest();
      return;
    }
    // Still starting: end once the start-up message on the screen is closed.
    endRequested = true;
    mfi::CloseErrorBoxes();
  });
  try {
    window.emplace(options);
    if (endRequested) return EXIT_FAILURE;
    if (browsers) {
      window->addFrameOutput(*browsers);
      TellPageAddresses(WebAddress(line), browserServer->port());
    }
    window->showPlaced();
    return QApplication::exec();
  } catch (const mfi::StartupFailure&) {
    return EXIT_FAILURE;
  } catch (const std::exception& error) {
    // Nothing the window could show: the system refused a thread or a timer.
    std::fprintf(stderr, "mfi: %s\n", error.what());
    return EXIT_FAILURE;
  }
}
