/*
 * Looks for a browser's program by the rules of the system passed in, and asks about the computer
 * only through the given lookups, so either branch can run anywhere. Windows tries fixed folders
 * under environment variables and then the registry; the other branch tries each known name in the
 * folders of PATH. Both return the first path that isProgram accepts, and otherwise a message
 * listing what was tried. Relative folders are passed over in both, since they would depend on the
 * current directory.
 */
#include "windowless/browser_location.h"

#include <span>
#include <string_view>
#include <vector>

#include "windowless/absolute_path.h"

namespace mfi {

namespace {

// A folder an installer puts the browser in, under the folder an
// environment variable names.
struct InstallFolder {
  // The bare name, without percent signs: it goes to the environment lookup as it stands, and the
  // signs are added only for messages.
  std::string_view variable;
  std::string_view folder;
};

struct WindowsInstall {
  std::string_view programFile;
  // A view of one of the constant arrays below, which live as long as the program, so returning
  // this struct by value leaves nothing dangling.
  std::span<const InstallFolder> folders;
  // Whether the installer registers the program under App Paths by its
  // file name; Chromium's file name is Chrome's.
  bool registered;
};

// The order in each of these arrays is the order of the search: the first folder holding the
// program wins.
constexpr InstallFolder kEdgeFolders[] = {
    {"ProgramFiles(x86)", "Microsoft\\Edge\\Application"},
    {"ProgramFiles", "Microsoft\\Edge\\Application"},
};
constexpr InstallFolder kChromeFolders[] = {
    {"ProgramFiles", "Google\\Chrome\\Application"},
    {"ProgramFiles(x86)", "Google\\Chrome\\Application"},
    {"LOCALAPPDATA", "Google\\Chrome\\Application"},
};
constexpr InstallFolder kChromiumFolders[] = {
    {"LOCALAPPDATA", "Chromium\\Application"},
};

WindowsInstall WindowsInstallOf(BrowserKind kind) {
  switch (kind) {
    case BrowserKind::Edge:
      return {"msedge.exe", kEdgeFolders, true};
    case BrowserKind::Chrome:
      return {"chrome.exe", kChromeFolders, true};
    case BrowserKind::Chromium:
      break;
  }
  // Reached for Chromium, and outside the switch so that every path returns a value.
  return {"chrome.exe", kChromiumFolders, false};
}

// The names Linux distributions and the browsers' own packages give the program.
constexpr std::string_view kEdgeNames[] = {"microsoft-edge", "microsoft-edge-stable"};
constexpr std::string_view kChromeNames[] = {"google-chrome", "google-chrome-stable"};
constexpr std::string_view kChromiumNames[] = {"chromium", "chromium-browser"};

// The names come back in order of preference, which FindOnPath keeps.
std::span<const std::string_view> PosixNamesOf(BrowserKind kind) {
  switch (kind) {
    case BrowserKind::Edge:
      return kEdgeNames;
    case BrowserKind::Chrome:
      return kChromeNames;
    case BrowserKind::Chromium:
      break;
  }
  return kChromiumNames;
}

// Where programs are when PATH is not set, as the C library's own default.
constexpr std::string_view kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

constexpr std::string_view kNoBrowserAdvice = "; start with --no-browser to only serve the page";

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
  // With three items, the second is preceded by a comma and the last by "and"; a single item
  // stands alone, and an empty list gives empty text.
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// Every place that fails is added to lookedAt, so the final message lists them in the order they
// were tried.
std::variant<std::string, BrowserNotFound> FindOnWindows(BrowserKind kind, const BrowserLookups& lookups) {
  const WindowsInstall install = WindowsInstallOf(kind);
  const std::string programFile(install.programFile);
  std::vector<std::string> lookedAt;
  for (const InstallFolder& folder : install.folders) {
    const std::string variable(folder.variable);
    const std::string rest = std::string(folder.folder) + "\\" + programFile;
    const std::optional<std::string> base = lookups.environment(variable);
    // An unset variable and one holding a relative path are treated alike: the place is reported
    // by its variable's name, and the search goes on with the next folder.
    if (!base || !IsAbsolutePath(BrowserSystem::Windows, *base)) {
      lookedAt.push_back("%" + variable + "%\\" + rest + " (%" + variable + "% is not set to a folder)");
      continue;
    }
    std::string path = *base;
    // A separator is added only when the value lacks one: "C:\Program Files" and "C:\Program
    // Files\" lead to the same path.
    if (!path.ends_with('\\') && !path.ends_with('/')) path += '\\';
    path += rest;
    if (lookups.isProgram(path)) return path;
    lookedAt.push_back(path);
  }
  // Asked last, so a program in a usual folder is preferred to a registered one. An entry that is
  // missing, relative or names no program ends in the same line of the message.
  if (install.registered) {
    const std::optional<std::string> registered = lookups.registeredProgram(programFile);
    if (registered && IsAbsolutePath(BrowserSystem::Windows, *registered) && lookups.isProgram(*registered)) {
      return *registered;
    }
    lookedAt.push_back("the registry's App Paths entry for " + programFile);
  }
  return BrowserNotFound{"no " + std::string(BrowserName(kind)) + " found: looked for " + Listed(lookedAt) +
                         std::string(kNoBrowserAdvice)};
}

std::variant<std::string, BrowserNotFound> FindOnPath(BrowserKind kind, const BrowserLookups& lookups) {
  // The default stands in only when the lookup returns nothing. A PATH that is set but empty stays
  // empty, yields no folder and ends in the "names no folder" message.
  const std::string path = lookups.environment("PATH").value_or(std::string(kDefaultPath));
  std::vector<std::string> folders;
  std::string_view rest = path;
  while (true) {
    // With no colon left, find gives npos and substr takes the whole remainder, so the last entry
    // is handled before the loop ends. "/usr/bin::bin" splits into "/usr/bin", "" and "bin", of
    // which only the first is kept.
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // An empty or relative entry means the current directory, wherever the
    // display was started: a program there is never taken for the browser.
    if (IsAbsolutePath(BrowserSystem::Posix, folder)) folders.emplace_back(folder);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  std::vector<std::string> names;
  // Names form the outer loop: "chromium" in the last folder of PATH is chosen before
  // "chromium-browser" in the first.
  for (const std::string_view name : PosixNamesOf(kind)) {
    names.emplace_back(name);
    for (const std::string& folder : folders) {
      const std::string candidate = folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
      if (lookups.isProgram(candidate)) return candidate;
    }
  }
  const std::string where = folders.empty() ? "PATH, which names no folder" : "PATH (" + Listed(folders) + ")";
  return BrowserNotFound{"no " + std::string(BrowserName(kind)) + " found: looked for " + Listed(names) + " on " +
                         where + std::string(kNoBrowserAdvice)};
}

}  // namespace

std::variant<std::string, BrowserNotFound> FindBrowser(BrowserKind kind, BrowserSystem system,
                                                       const BrowserLookups& lookups) {
  return system == BrowserSystem::Windows ? FindOnWindows(kind, lookups) : FindOnPath(kind, lookups);
}

}  // namespace mfi
