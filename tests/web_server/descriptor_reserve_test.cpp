// Many idle connections may not use up the program's descriptors: the
// telemetry listener and the settings file need theirs.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "server_test_support.h"

namespace mfi::test {
namespace {

constexpr int kIdleConnections = 1100;
constexpr rlim_t kDescriptorLimit = 1024;

// In a child process of its own, with descriptors enough: opens
// `kIdleConnections` connections to the port read from `portPipe`, reports
// how many it opened on `reportPipe`, and keeps them until `portPipe` closes.
// Only system calls, as a child of a process with threads must.
[[noreturn]] void HoldIdleConnections(int portPipe, int reportPipe) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  std::uint16_t port = 0;
  if (read(portPipe, &port, sizeof port) != sizeof port) _exit(1);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int opened = 0;
  for (int i = 0; i < kIdleConnections; ++i) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) break;
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) ++opened;
  }
  if (write(reportPipe, &opened, sizeof opened) != sizeof opened) _exit(1);
  char ignored;
  while (read(portPipe, &ignored, 1) > 0) {
  }
  _exit(0);
}

// Holds the idle connections against a server started with `options`, then
// checks that the rest of the program still gets descriptors, and a browser
// the page when `pageStillLoads`.
void FloodWithIdleConnections(const BrowserServerOptions& options, bool pageStillLoads) {
  int portPipe[2];
  int reportPipe[2];
  ASSERT_EQ(pipe(portPipe), 0);
  ASSERT_EQ(pipe(reportPipe), 0);
  // Before the server's thread starts.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(portPipe[1]);
    close(reportPipe[0]);
    HoldIdleConnections(portPipe[0], reportPipe[1]);
  }
  close(portPipe[0]);
  close(reportPipe[1]);

  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
  ASSERT_GE(original.rlim_max, rlim_t{kIdleConnections + 100}) << "the idle connections need more descriptors than this";
  rlimit bounded = original;
  bounded.rlim_cur = kDescriptorLimit;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &bounded), 0);
  {
    RunningServer running(options);
    const std::uint16_t port = running.server.port();
    ASSERT_EQ(write(portPipe[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    int opened = 0;
    ASSERT_EQ(read(reportPipe[0], &opened, sizeof opened), static_cast<ssize_t>(sizeof opened));
    EXPECT_EQ(opened, kIdleConnections);
    if (pageStillLoads) {
      // Made after the idle ones, so answered once the server has taken them all.
      const auto page = Fetch(port, http::verb::get, "/", running.host());
      ASSERT_TRUE(page);
      EXPECT_EQ(page->result(), http::status::ok);
    } else {
      // The server holds as many as the descriptors allow.
      EXPECT_TRUE(Eventually([&] { return running.server.pageConnectionCount() > 900; }));
      std::this_thread::sleep_for(200ms);
    }
    EXPECT_LE(running.server.pageConnectionCount(), options.pageConnectionLimit);

    // A telemetry sender still connects...
    asio::io_context context;
    tcp::acceptor telemetry(context, {asio::ip::make_address("127.0.0.1"), 0});
    tcp::socket sender(context);
    sender.connect(telemetry.local_endpoint());
    tcp::socket accepted = telemetry.accept();
    EXPECT_TRUE(accepted.is_open());
    // ...and the settings are saved.
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "mfi_descriptor_reserve_test.conf";
    {
      std::ofstream file(settings);
      file << "[display]\n";
      EXPECT_TRUE(file.good());
    }
    EXPECT_TRUE(std::filesystem::remove(settings));
  }
  close(portPipe[1]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(reportPipe[0]);
  setrlimit(RLIMIT_NOFILE, &original);
}

TEST(DescriptorReserve, ElevenHundredIdleConnectionsLeaveDescriptorsForTheRest) {
  FloodWithIdleConnections(TestOptions(), true);
}

TEST(DescriptorReserve, HoldsEvenWhenTheConnectionLimitIsAboveTheDescriptorLimit) {
  BrowserServerOptions options = TestOptions();
  options.pageConnectionLimit = 100'000;
  options.idleTimeout = 60s;
  FloodWithIdleConnections(options, false);
}

}  // namespace
}  // namespace mfi::test
