/*
 * Checks where the browser's profile folder lies for a given system and environment, and that
 * CreateFolder makes it or says why it cannot. BrowserProfileFolder reads its variables from a
 * made-up map, so both systems are covered on one machine, while CreateFolder works on a real
 * temporary folder made afresh for each test. Mind the two meanings of nullopt: no usable folder
 * from the first function, success from the second.
 */
#include "windowless/profile_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace mfi {
namespace {

EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
  // Captures the map by value, so the lookup stays valid after the argument is gone.
  return [variables](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

TEST(BrowserProfileFolder, LiesInTheUsersCacheOfTheDisplaysOwn) {
  const struct {
    BrowserSystem system;
    std::map<std::string, std::string> environment;
    std::optional<std::string> folder;
  } cases[] = {
      {BrowserSystem::Windows,
       {{"LOCALAPPDATA", "C:\\Users\\pilot\\AppData\\Local"}},
       "C:\\Users\\pilot\\AppData\\Local\\Zelvar MFI\\browser"},
      {BrowserSystem::Windows, {{"LOCALAPPDATA", "C:\\Local\\"}}, "C:\\Local\\Zelvar MFI\\browser"},
      {BrowserSystem::Windows, {{"LOCALAPPDATA", "AppData"}}, std::nullopt},
      {BrowserSystem::Windows, {{"HOME", "/home/pilot"}}, std::nullopt},
      {BrowserSystem::Posix,
       {{"XDG_CACHE_HOME", "/var/cache/pilot"}, {"HOME", "/home/pilot"}},
       "/var/cache/pilot/zelvar-mfi/browser"},
      {BrowserSystem::Posix, {{"XDG_CACHE_HOME", "/var/cache/pilot/"}}, "/var/cache/pilot/zelvar-mfi/browser"},
      // The cache folder from nowhere is no cache folder at all.
      {BrowserSystem::Posix,
       {{"XDG_CACHE_HOME", "cache"}, {"HOME", "/home/pilot"}},
       "/home/pilot/.cache/zelvar-mfi/browser"},
      {BrowserSystem::Posix, {{"HOME", "/"}}, "/.cache/zelvar-mfi/browser"},
      {BrowserSystem::Posix, {{"HOME", ""}}, std::nullopt},
      {BrowserSystem::Posix, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BrowserProfileFolder(c.system, Environment(c.environment)), c.folder)
        << (c.environment.empty() ? "" : c.environment.begin()->second);
  }
}

class CreateFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so that tests run at the same time in separate processes do
    // not clear each other's folder.
    root_ = std::filesystem::temp_directory_path() /
            ("mfi-profile-folder-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string path(const std::string& name) const {
    // Gives the path as UTF-8 bytes on each platform; on Windows, string() would use the system's
    // code page instead.
    const std::u8string text = (root_ / name).u8string();
    return std::string(text.begin(), text.end());
  }

  std::filesystem::path root_;
};

TEST_F(CreateFolderTest, CreatesTheFolderAndThoseAboveItOnceAndAgain) {
  const std::string folder = path("Zelvar MFI/browser");
  EXPECT_EQ(CreateFolder(folder), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "Zelvar MFI" / "browser"));
  // A folder that already exists is a success, as it will be whenever the display starts again.
  EXPECT_EQ(CreateFolder(folder), std::nullopt);
}

TEST_F(CreateFolderTest, NamesTheFolderItCannotCreate) {
  // The unnamed stream closes at the end of this statement, so the file is in place before
  // CreateFolder runs.
  std::ofstream(root_ / "taken") << "a file where the folder would be";
  const std::string folder = path("taken");
  const std::optional<std::string> problem = CreateFolder(folder);
  ASSERT_TRUE(problem);
  EXPECT_TRUE(problem->starts_with("the browser's folder " + folder + " ")) << *problem;
  // Here the obstacle is one level up: the parent is a file. The check stops at the colon because
  // the system's own wording follows.
  const std::optional<std::string> below = CreateFolder(path("taken/browser"));
  ASSERT_TRUE(below);
  EXPECT_TRUE(below->starts_with("the browser's folder " + path("taken/browser") + " cannot be created: ")) << *below;
}

}  // namespace
}  // namespace mfi
