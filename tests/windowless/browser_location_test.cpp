/*
 * Checks which program FindBrowser settles on and what it says when there is none, on made-up
 * computers, so that the Windows and Posix cases run on either system. Each test fills a
 * FakeComputer with variables, program paths and registry entries; its find wraps them in three
 * lookups and passes these to FindBrowser. The answer is a variant: the program's path, or a
 * BrowserNotFound whose message is compared in full, so rewording a message means changing these
 * tests too.
 */
#include "windowless/browser_location.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>

namespace mfi {
namespace {

// A made-up computer: its environment, its program files and its registry.
struct FakeComputer {
  std::map<std::string, std::string> environment;
  // Compared as plain strings, so a doubled backslash or another case makes a different program.
  std::set<std::string> programs;
  // From a program's file name to the path registered for it. An entry does not make the program
  // exist: its path has to be in programs as well to be found.
  std::map<std::string, std::string> registered;

  // The lookups hold a pointer to this computer and must not outlive it; find uses them up within
  // one call.
  BrowserLookups lookups() const {
    return {
        [this](const std::string& name) -> std::optional<std::string> {
          const auto found = environment.find(name);
          // Unset is nullopt, while a variable set to nothing is an empty string. The PATH tests
          // below depend on that difference.
          if (found == environment.end()) return std::nullopt;
          return found->second;
        },
        [this](const std::string& path) { return programs.contains(path); },
        [this](const std::string& programFile) -> std::optional<std::string> {
          const auto found = registered.find(programFile);
          if (found == registered.end()) return std::nullopt;
          return found->second;
        },
    };
  }

  std::variant<std::string, BrowserNotFound> find(BrowserKind kind, BrowserSystem system) const {
    return FindBrowser(kind, system, lookups());
  }
};

const std::map<std::string, std::string> kWindowsEnvironment = {
    {"ProgramFiles", "C:\\Program Files"},
    {"ProgramFiles(x86)", "C:\\Program Files (x86)"},
    {"LOCALAPPDATA", "C:\\Users\\pilot\\AppData\\Local"},
};
constexpr const char* kEdgeX86 = "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe";
constexpr const char* kEdge64 = "C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe";
constexpr const char* kChrome64 = "C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe";
constexpr const char* kChromeUser = "C:\\Users\\pilot\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe";

// The rows fix the order of the search: with both Edge paths present the one under Program Files
// (x86) wins, and Chrome for every user comes before the user's own copy. In the last row the
// variable already ends in a backslash; joined with a second one, the path would not match
// kEdgeX86 in programs and the search would fail.
TEST(FindBrowser, FindsTheBrowserWhereItsWindowsInstallerPutsIt) {
  const struct {
    const char* what;
    BrowserKind kind;
    FakeComputer computer;
    std::string found;
  } cases[] = {
      {"Edge, where Windows has it", BrowserKind::Edge, {kWindowsEnvironment, {kEdgeX86, kEdge64}, {}}, kEdgeX86},
      {"Edge under Program Files", BrowserKind::Edge, {kWindowsEnvironment, {kEdge64}, {}}, kEdge64},
      {"Edge elsewhere, as App Paths has it",
       BrowserKind::Edge,
       {kWindowsEnvironment, {"D:\\Edge\\msedge.exe"}, {{"msedge.exe", "D:\\Edge\\msedge.exe"}}},
       "D:\\Edge\\msedge.exe"},
      {"Chrome installed for the user alone",
       BrowserKind::Chrome,
       {kWindowsEnvironment, {kEdgeX86, kChromeUser}, {}},
       kChromeUser},
      {"Chrome for every user first",
       BrowserKind::Chrome,
       {kWindowsEnvironment, {kChrome64, kChromeUser}, {}},
       kChrome64},
      {"Chromium for the user",
       BrowserKind::Chromium,
       {kWindowsEnvironment, {"C:\\Users\\pilot\\AppData\\Local\\Chromium\\Application\\chrome.exe"}, {}},
       "C:\\Users\\pilot\\AppData\\Local\\Chromium\\Application\\chrome.exe"},
      {"a folder variable ending in a backslash",
       BrowserKind::Edge,
       {{{"ProgramFiles(x86)", "C:\\Program Files (x86)\\"}}, {kEdgeX86}, {}},
       kEdgeX86},
  };
  for (const auto& c : cases) {
    const auto found = c.computer.find(c.kind, BrowserSystem::Windows);
    // Stops the test on a failure, because std::get on the wrong alternative throws. The message
    // after it is evaluated only when the assertion fails, which is when the variant does hold a
    // BrowserNotFound.
    ASSERT_TRUE(std::holds_alternative<std::string>(found))
        << c.what << ": " << std::get<BrowserNotFound>(found).message;
    EXPECT_EQ(std::get<std::string>(found), c.found) << c.what;
  }
}

TEST(FindBrowser, NamesWhereItLookedOnWindowsWhenTheBrowserIsNotThere) {
  // Chrome is there but must not stand in for Edge, and the registry names a path that is not
  // among the programs. The message therefore lists the two folders and the App Paths entry,
  // without the registered path.
  const FakeComputer chromeOnly{kWindowsEnvironment, {kChrome64}, {{"msedge.exe", "D:\\gone\\msedge.exe"}}};
  const auto found = chromeOnly.find(BrowserKind::Edge, BrowserSystem::Windows);
  ASSERT_TRUE(std::holds_alternative<BrowserNotFound>(found));
  EXPECT_EQ(std::get<BrowserNotFound>(found).message,
            "no Microsoft Edge found: looked for C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe, "
            "C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe and the registry's App Paths entry for "
            "msedge.exe; start with --no-browser to only serve the page");
}

TEST(FindBrowser, TakesNoFolderRelativeToWhereTheDisplayWasStarted) {
  // A variable unset or naming a folder from nowhere, a registry entry the same:
  // a program there would be whatever lies in the display's working folder.
  const FakeComputer relative{{{"ProgramFiles", "Program Files"}},
                              {"Program Files\\Microsoft\\Edge\\Application\\msedge.exe", "msedge.exe"},
                              {{"msedge.exe", "msedge.exe"}}};
  const auto found = relative.find(BrowserKind::Edge, BrowserSystem::Windows);
  ASSERT_TRUE(std::holds_alternative<BrowserNotFound>(found));
  EXPECT_EQ(std::get<BrowserNotFound>(found).message,
            "no Microsoft Edge found: looked for %ProgramFiles(x86)%\\Microsoft\\Edge\\Application\\msedge.exe "
            "(%ProgramFiles(x86)% is not set to a folder), %ProgramFiles%\\Microsoft\\Edge\\Application\\msedge.exe "
            "(%ProgramFiles% is not set to a folder) and the registry's App Paths entry for msedge.exe; start with "
            "--no-browser to only serve the page");
}

TEST(FindBrowser, FindsTheBrowserOnThePathElsewhere) {
  // Names are tried in the outer loop and folders in the inner one: /snap/bin/chromium beats
  // /usr/bin/chromium-browser although /usr/bin comes first on PATH. A folder's closing slash is
  // not doubled, so /opt/bin/ gives /opt/bin/google-chrome. The last row has no PATH at all and
  // still finds a program in /usr/bin.
  const struct {
    const char* what;
    BrowserKind kind;
    FakeComputer computer;
    std::string found;
  } cases[] = {
      {"Debian's chromium",
       BrowserKind::Chromium,
       {{{"PATH", "/usr/local/bin:/usr/bin:/bin"}}, {"/usr/bin/chromium"}, {}},
       "/usr/bin/chromium"},
      {"Ubuntu's snap, under its older name",
       BrowserKind::Chromium,
       {{{"PATH", "/usr/bin:/snap/bin"}}, {"/snap/bin/chromium-browser"}, {}},
       "/snap/bin/chromium-browser"},
      {"the first name before the second",
       BrowserKind::Chromium,
       {{{"PATH", "/usr/bin:/snap/bin"}}, {"/usr/bin/chromium-browser", "/snap/bin/chromium"}, {}},
       "/snap/bin/chromium"},
      {"the first folder of the path for a name",
       BrowserKind::Chrome,
       {{{"PATH", "/opt/bin/:/usr/bin"}}, {"/opt/bin/google-chrome", "/usr/bin/google-chrome"}, {}},
       "/opt/bin/google-chrome"},
      {"no PATH: the system's folders",
       BrowserKind::Chrome,
       {{}, {"/usr/bin/google-chrome-stable"}, {}},
       "/usr/bin/google-chrome-stable"},
  };
  for (const auto& c : cases) {
    const auto found = c.computer.find(c.kind, BrowserSystem::Posix);
    ASSERT_TRUE(std::holds_alternative<std::string>(found))
        << c.what << ": " << std::get<BrowserNotFound>(found).message;
    EXPECT_EQ(std::get<std::string>(found), c.found) << c.what;
  }
}

TEST(FindBrowser, NamesWhereItLookedOnThePathAndSkipsItsRelativeFolders) {
  // This PATH splits into an empty entry, bin, /usr/bin and a dot. The programs are what the three
  // relative entries would lead to, so finding one means a relative folder was searched; the
  // message names /usr/bin alone.
  const FakeComputer relative{{{"PATH", ":bin:/usr/bin:."}}, {"chromium", "bin/chromium", "./chromium"}, {}};
  const auto found = relative.find(BrowserKind::Chromium, BrowserSystem::Posix);
  ASSERT_TRUE(std::holds_alternative<BrowserNotFound>(found));
  EXPECT_EQ(std::get<BrowserNotFound>(found).message,
            "no Chromium found: looked for chromium and chromium-browser on PATH (/usr/bin); start with --no-browser "
            "to only serve the page");
  // An empty PATH is still a set one: it names no folder and does not bring in the system's
  // folders as an unset PATH does.
  const FakeComputer nowhere{{{"PATH", ""}}, {}, {}};
  EXPECT_EQ(std::get<BrowserNotFound>(nowhere.find(BrowserKind::Chrome, BrowserSystem::Posix)).message,
            "no Google Chrome found: looked for google-chrome and google-chrome-stable on PATH, which names no "
            "folder; start with --no-browser to only serve the page");
}

}  // namespace
}  // namespace mfi
