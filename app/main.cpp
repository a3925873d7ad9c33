// The display program: one window that shows the flight page from the
// telemetry it receives, until the window is closed.

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/display_window.h"
#include "app/termination_signals.h"

int main(int argc, char* argv[]) {
  // Before any thread exists, so that every thread leaves the signals to the window.
  mfi::TerminationSignals termination;
  // Window sizes and positions are screen pixels whatever the pixel density.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  QApplication application(argc, argv);
  // Closing the main window ends the program explicitly, once its settings are saved.
  QApplication::setQuitOnLastWindowClosed(false);
  try {
    mfi::DisplayWindow window;
    termination.watch(&window, [&window] { window.close(); });
    window.showPlaced();
    return QApplication::exec();
  } catch (const mfi::StartupFailure&) {
    return EXIT_FAILURE;
  } catch (const std::exception& error) {
    // Nothing the window could show: the system refused a thread or a timer.
    std::fprintf(stderr, "mfi: %s\n", error.what());
    return EXIT_FAILURE;
  }
}
