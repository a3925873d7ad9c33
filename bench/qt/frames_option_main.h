#pragma once
// The `main` of a frame benchmark: `PROGRAM [--frames N]` runs `run(N)`
// (0 without the option) on Qt's offscreen platform unless another is set,
// and turns a bad command line into a usage message (status 2) and an
// exception into a message (status 1).

#include <QGuiApplication>

#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

namespace mfi::bench {

inline int RunWithFramesOption(int argc, char** argv, const char* program, int (*run)(int framesOnly)) {
  int framesOnly = 0;
  if (argc == 3 && std::string_view(argv[1]) == "--frames") {
    const std::string_view count(argv[2]);
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), framesOnly);
    if (error != std::errc{} || end != count.data() + count.size() || framesOnly <= 0) framesOnly = -1;
  } else if (argc != 1) {
    framesOnly = -1;
  }
  if (framesOnly < 0) {
    std::fprintf(stderr, "usage: %s [--frames N]\n", program);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  try {
    return run(framesOnly);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program, error.what());
    return 1;
  }
}

}  // namespace mfi::bench
