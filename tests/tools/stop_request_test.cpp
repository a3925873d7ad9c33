/*
 * Raises SIGINT in the test's own process and checks that StopRequested turns true while the
 * process goes on.
 */
#include "platform/stop_request.h"

#include <gtest/gtest.h>

#include <csignal>

namespace mfi::send {
namespace {

TEST(StopRequest, CtrlCBecomesTheFlagInsteadOfEndingTheProgram) {
#ifdef _WIN32
  GTEST_SKIP() << "a console's Ctrl+C reaches every program on the console, the test runner too; "
                  "scripts/windows_send.sh stops mfi-send.exe with it under Wine";
#endif
  // Must come before the raise, because SIGINT's default action would end the test runner.
  CatchStopRequests();
  EXPECT_FALSE(StopRequested());
  std::raise(SIGINT);
  EXPECT_TRUE(StopRequested());
}

}  // namespace
}  // namespace mfi::send
