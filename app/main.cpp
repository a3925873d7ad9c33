// The display program: one window that shows the flight page from the
// telemetry it receives, until the window is closed; with --web, browsers
// are shown the same picture, and with --headless only they are, as by the
// mfi built without Qt.

#include <QApplication>
#include <QByteArray>
#include <QScreen>

#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/program_start.h"
#include "app/user_settings_path.h"
#include "app/display_window.h"
#include "app/pixel_transport.h"
#include "app/termination_signals.h"
#include "app/web/list_stream.h"
#include "web/browser_server.h"
#include "windowless/served_page.h"
#include "windowless/windowless_run.h"

namespace {

// On a Wayland desktop a window can neither place itself nor fade: run on X11
// (XWayland) there, unless the user chose a Qt platform.
void PreferX11(const mfi::CommandLine& line) {
  const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !line.qtArguments.empty();
  if (!platformChosen && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
  }
}

QScreen* ScreenNamed(const std::string& name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name().toStdString() == name) return screen;
  }
  return nullptr;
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
  const auto toRun = mfi::CommandLineToRun(std::vector<std::string>(argv + 1, argv + argc), mfi::ProgramKind::WithWindow);
  if (const int* status = std::get_if<int>(&toRun)) return *status;
  const mfi::CommandLine& line = std::get<mfi::CommandLine>(toRun);
  // No window: the same run as the mfi built without Qt, which Qt never sees.
  if (line.headless) return mfi::RunWindowless(line);

  // Before any thread exists, so that every thread leaves the signals to the
  // window; watched from the start, so that a request to end is heard even
  // while a start-up error is on the screen.
  mfi::TerminationSignals termination;

  PreferX11(line);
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
    const std::optional<std::string> path = mfi::UserSettingsPath();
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
      return mfi::RefuseUsage("no screen named " + *line.fullScreen + " (screens: " + ScreenNames() + ")",
                              mfi::ProgramKind::WithWindow);
    }
  }
  if (line.staleAfterSeconds) options.staleAfter = std::chrono::duration<double>(*line.staleAfterSeconds);
  options.errorsToStderr = line.errorsToStderr;

  // Before the window, whose frames it is shown: it outlives them.
  std::unique_ptr<mfi::BrowserServer> browserServer;
  std::optional<mfi::ListStream> browsers;
  if (line.web) {
    browserServer = mfi::ServePage(line, mfi::PageAddress(line), line.web->port);
    if (!browserServer) return EXIT_FAILURE;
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
      mfi::TellPageUrls(mfi::PageAddress(line), browserServer->port());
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
