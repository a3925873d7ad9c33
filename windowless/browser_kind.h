#pragma once
// The browsers the display can open its page in: each takes Chromium's
// switches, so one command line suits them all.

#include <string_view>

namespace mfi {

enum class BrowserKind {
  Edge,      // Microsoft Edge, on every Windows 10 and 11
  Chrome,    // Google Chrome
  Chromium,  // Chromium, as Linux distributions package it
};

// Where the browser is looked for: the rules differ, and a test of either
// runs on any system.
enum class BrowserSystem { Windows, Posix };

#ifdef _WIN32
inline constexpr BrowserSystem kThisSystem = BrowserSystem::Windows;
#else
inline constexpr BrowserSystem kThisSystem = BrowserSystem::Posix;
#endif

// The browser's name, for messages.
constexpr std::string_view BrowserName(BrowserKind kind) {
  switch (kind) {
    case BrowserKind::Edge:
      return "Microsoft Edge";
    case BrowserKind::Chrome:
      return "Google Chrome";
    case BrowserKind::Chromium:
      return "Chromium";
  }
  return "a browser";
}

}  // namespace mfi
