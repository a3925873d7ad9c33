#include "tools/send/stop_request.h"

#include <gtest/gtest.h>

#include <csignal>

namespace mfi::send {
namespace {

TEST(StopRequest, CtrlCBecomesTheFlagInsteadOfEndingTheProgram) {
  catchStopRequests();
  EXPECT_FALSE(stopRequested());
  std::raise(SIGINT);
  EXPECT_TRUE(stopRequested());
}

}  // namespace
}  // namespace mfi::send
