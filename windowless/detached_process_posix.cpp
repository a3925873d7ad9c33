#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "windowless/detached_process.h"

extern char** environ;

namespace mfi {

namespace {

constexpr const char* kNowhere = "/dev/null";

// The attributes and file actions, released however the start ends.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_init(&files_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&files_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // A process group of its own, so that Ctrl+C in the display's terminal
  // does not reach it; every signal at its default and none blocked, as a
  // program started afresh has them, whatever the display set for its own.
  int set() {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    if (const int error = posix_spawnattr_setsigmask(&attributes_, &none)) return error;
    if (const int error = posix_spawnattr_setsigdefault(&attributes_, &all)) return error;
    if (const int error = posix_spawnattr_setpgroup(&attributes_, 0)) return error;
    if (const int error = posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP)) {
      return error;
    }
    if (const int error = posix_spawn_file_actions_addopen(&files_, STDIN_FILENO, kNowhere, O_RDONLY, 0)) return error;
    if (const int error = posix_spawn_file_actions_addopen(&files_, STDOUT_FILENO, kNowhere, O_WRONLY, 0)) return error;
    return posix_spawn_file_actions_adddup2(&files_, STDOUT_FILENO, STDERR_FILENO);
  }

  const posix_spawnattr_t* attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* files() const { return &files_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t files_;
};

}  // namespace

std::optional<std::string> StartDetached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "no program to start";
  const std::string& program = arguments.front();
  // Asked first: where the C library starts the program by fork and exec
  // (under an emulator, say), a program that is not there is reported by
  // nothing but the child's own end.
  if (access(program.c_str(), X_OK) != 0) return program + " cannot be started: " + std::strerror(errno);
  SpawnSetup setup;
  if (const int error = setup.set()) return program + " cannot be started: " + std::strerror(error);
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (const int error = posix_spawn(&child, program.c_str(), setup.files(), setup.attributes(), argv.data(), environ)) {
    return program + " cannot be started: " + std::strerror(error);
  }
  // Reaped whenever it ends, so that a closed browser leaves no zombie
  // behind. Without a thread for it (the system has none to spare), the
  // program runs all the same, and its entry waits for the display to end.
  try {
    std::thread([child] {
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
  }
  return std::nullopt;
}

}  // namespace mfi
