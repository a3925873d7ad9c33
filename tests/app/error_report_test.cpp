#include "app/error_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mfi {
namespace {

TEST(ErrorReport, AppendsAFullStopOnlyWhenMissing) {
  EXPECT_EQ(WithFullStop("Asynchronous socket error 10054"), "Asynchronous socket error 10054.");
  EXPECT_EQ(WithFullStop("Could not bind socket. Address and port are already in use."),
            "Could not bind socket. Address and port are already in use.");
  EXPECT_EQ(WithFullStop(""), "");
}

TEST(ErrorReport, IsOpenExactlyWhileItsBoxIs) {
  std::vector<std::string> shown;
  bool openDuringShow = false;
  // The callback is built before the report it asks, so it reaches it through this pointer, set
  // before the first report.
  ErrorReport* self = nullptr;
  ErrorReport report([&](const std::string& message) {
    shown.push_back(message);
    openDuringShow = self->isOpen();
  });
  self = &report;
  EXPECT_FALSE(report.isOpen());
  report.report("Value out of range");
  EXPECT_TRUE(openDuringShow);
  EXPECT_FALSE(report.isOpen());
  EXPECT_EQ(shown, std::vector<std::string>{"Value out of range."});
}

TEST(ErrorReport, ErrorsRaisedWhileABoxIsOpenFollowItOnceEach) {
  std::vector<std::string> shown;
  ErrorReport* self = nullptr;
  ErrorReport report([&](const std::string& message) {
    shown.push_back(message);
    // Only the first box raises errors. The repeated socket error gets one box, and "First" none,
    // as its own box is open: two boxes in all.
    if (shown.size() == 1) {
      self->report("Asynchronous socket error 104");
      self->report("Asynchronous socket error 104");
      self->report("First");
    }
  });
  self = &report;
  report.report("First");
  EXPECT_EQ(shown, (std::vector<std::string>{"First.", "Asynchronous socket error 104."}));
  EXPECT_FALSE(report.isOpen());
}

// A value held in the flight state fails every frame: the box the user
// closed must not come straight back, or the display is held by whoever
// sent the value.
TEST(ErrorReport, ABoxTheUserClosedStaysClosedUntilTheFaultIsOver) {
  std::vector<std::string> shown;
  ErrorReport report([&](const std::string& message) { shown.push_back(message); });
  report.report("Floating point overflow");
  for (int frame = 0; frame < 30; ++frame) report.report("Floating point overflow");
  EXPECT_EQ(shown, std::vector<std::string>{"Floating point overflow."});
  EXPECT_FALSE(report.isOpen());
  // Another fault has a box of its own.
  report.report("Range check error");
  report.report("Range check error");
  EXPECT_EQ(shown, (std::vector<std::string>{"Floating point overflow.", "Range check error."}));
  report.recovered();
  report.report("Floating point overflow");
  report.report("Floating point overflow");
  EXPECT_EQ(shown, (std::vector<std::string>{"Floating point overflow.", "Range check error.",
                                             "Floating point overflow."}));
}

// Printed, a message limits its own repeats; the report passes each on.
TEST(ErrorReport, ALineMayComeAgainAtOnce) {
  std::vector<std::string> shown;
  ErrorReport report([&](const std::string& message) { shown.push_back(message); }, {},
                     ErrorReport::Shown::AsALine);
  report.report("Floating point overflow");
  report.report("Floating point overflow");
  EXPECT_EQ(shown, (std::vector<std::string>{"Floating point overflow.", "Floating point overflow."}));
}

// A request to end the program while a box is open, with more waiting.
TEST(ErrorReport, ClosingAllEndsTheOpenBoxAndShowsNoOther) {
  std::vector<std::string> shown;
  int closes = 0;
  ErrorReport* self = nullptr;
  ErrorReport report(
      [&](const std::string& message) {
        shown.push_back(message);
        self->report("Waiting");
        self->closeAll();
      },
      [&] { ++closes; });
  self = &report;
  report.report("Range check error");
  EXPECT_EQ(shown, std::vector<std::string>{"Range check error."});
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(report.isOpen());
  report.report("Later");
  EXPECT_EQ(shown.size(), 1U);
  report.closeAll();
  EXPECT_EQ(closes, 1);  // no box was open
}

}  // namespace
}  // namespace mfi
