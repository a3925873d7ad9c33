/*
 * Starts real programs through StartDetached and checks what reaches them, on a system with
 * /bin/sh and /proc. The tests run kRecorder in a shell with the fixture's folder out_ as its
 * first argument; the script leaves its findings there as files, waitUntilDone polls for the last
 * one and recorded reads them back. Files carry the answers because the program's standard output
 * goes to /dev/null. StartDetached returns nullopt once the program is started, otherwise the
 * problem as text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "windowless/detached_process.h"

namespace mfi {
namespace {

// Writes each argument it is given to a file of its own, numbered, then
// what it knows of itself, and marks the end by a file moved into place.
constexpr const char* kRecorder = R"(
out=$1; shift
i=0
for argument in "$@"; do i=$((i + 1)); printf %s "$argument" > "$out/$i"; done
printf %s "$i" > "$out/count"
stdout=$(readlink /proc/$$/fd/1); echo "$stdout" > "$out/stdout"
read -r pid _ _ _ group _ < /proc/$$/stat
echo "$pid $group" > "$out/group"
: > "$out/done.tmp" && mv "$out/done.tmp" "$out/done"
)";

// Long enough for the slowest machine to start a shell.
constexpr auto kLongestWait = std::chrono::seconds(30);

class DetachedProcess : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Ids are reused, so the folder
    // is emptied first: an old done file would end the wait before the script had written
    // anything.
    out_ = std::filesystem::temp_directory_path() / ("mfi-detached-" + std::to_string(getpid()));
    std::filesystem::remove_all(out_);
    std::filesystem::create_directories(out_);
  }
  void TearDown() override { std::filesystem::remove_all(out_); }

  bool waitUntilDone() const {
    const auto until = std::chrono::steady_clock::now() + kLongestWait;
    while (!std::filesystem::exists(out_ / "done")) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // A file that is missing reads as empty text, the same as an empty argument. Only the count file
  // tells the two apart, so check it first.
  std::string recorded(const std::string& name) const {
    std::ifstream file(out_ / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::filesystem::path out_;
};

TEST_F(DetachedProcess, HandsTheProgramEachArgumentUnchangedWithNoShellBetween) {
  const std::vector<std::string> arguments = {
      "--app=http://127.0.0.1:8080/",
      "two words",
      "",
      "a \"quoted\" word",
      "back\\slash\\",
      "line\nbreak",
      "$HOME",
      "*",
      "; touch pwned",
      "Зелвар МФИ",
  };
  // After -c and the script, sh takes the next word as $0 and the one after as $1. "recorder"
  // fills the first place and the folder the second, which the script shifts away; arguments[0]
  // then lands in file 1.
  std::vector<std::string> command = {"/bin/sh", "-c", kRecorder, "recorder", out_.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ASSERT_EQ(StartDetached(command), std::nullopt);
  ASSERT_TRUE(waitUntilDone());
  ASSERT_EQ(recorded("count"), std::to_string(arguments.size()));
  for (std::size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(recorded(std::to_string(i + 1)), arguments[i]);
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DetachedProcess, StartsTheProgramApartFromTheDisplaysTerminal) {
  ASSERT_EQ(StartDetached({"/bin/sh", "-c", kRecorder, "recorder", out_.string()}), std::nullopt);
  ASSERT_TRUE(waitUntilDone());
  EXPECT_EQ(recorded("stdout"), "/dev/null\n");
  // A process group of its own: the shell leads it.
  std::istringstream group(recorded("group"));
  pid_t pid = 0;
  pid_t leader = 0;
  group >> pid >> leader;
  EXPECT_EQ(pid, leader);
  // Being in another group keeps the program clear of signals the terminal sends to the test's own
  // group, such as Ctrl+C.
  EXPECT_NE(leader, getpgrp());
}

// The failure comes back from the call itself, with the system's text for the error after the
// program's name.
TEST(StartDetached, NamesTheProgramThatCannotBeStarted) {
  EXPECT_EQ(StartDetached({"/nonexistent/msedge"}), "/nonexistent/msedge cannot be started: No such file or directory");
  // A name is never looked for on PATH.
  EXPECT_EQ(StartDetached({"sh", "-c", "true"}), "sh cannot be started: No such file or directory");
  EXPECT_EQ(StartDetached({}), "no program to start");
}

}  // namespace
}  // namespace mfi
