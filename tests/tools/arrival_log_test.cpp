/*
 * Checks a log of timed lines in both directions: logLine turns milliseconds and a text into one
 * line, and parseLog turns a whole log back into arrivals. These two work on strings alone, so the
 * file name given to parseLog serves just for its messages; readLog starts from a path. Refused
 * input must raise a LogError that begins with the file name, then the line number when one line
 * is at fault.
 */
#include "tools/send/arrival_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mfi::send {
namespace {

TEST(ArrivalLog, WritesTimeWithThreeDecimalsATabAndTheTextWithoutLineBreaks) {
  EXPECT_EQ(logLine(0, "1 2 3 $"), "0.000\t1 2 3 $\n");
  // Line breaks are dropped, not replaced by a space, so "1 2" and "3 $" join to "1 23 $".
  EXPECT_EQ(logLine(12345, "1 2\r\n3 $\r\n"), "12.345\t1 23 $\n");
  EXPECT_EQ(logLine(1000, ""), "1.000\t\n");
  EXPECT_EQ(logLine(3600007, "a\tb"), "3600.007\ta\tb\n");
}

TEST(ArrivalLog, ReadsBackWhatItWrites) {
  // Two arrivals share 40 ms: equal times are in order, and an empty text still counts as an
  // arrival.
  const std::string log =
      logLine(0, "first $") + logLine(40, "second\twith a tab $") + logLine(40, "") + logLine(1250, "last $");
  const std::vector<Arrival> arrivals = parseLog(log, "f.log");
  ASSERT_EQ(arrivals.size(), 4u);
  EXPECT_EQ(arrivals[0].milliseconds, 0);
  EXPECT_EQ(arrivals[0].text, "first $");
  EXPECT_EQ(arrivals[1].milliseconds, 40);
  EXPECT_EQ(arrivals[1].text, "second\twith a tab $");
  EXPECT_EQ(arrivals[2].text, "");
  EXPECT_EQ(arrivals[3].milliseconds, 1250);
}

TEST(ArrivalLog, TakesFewerDecimalsWindowsLineEndsAndNoFinalLineEnd) {
  const std::vector<Arrival> arrivals = parseLog("2\ta\r\n2.5\tb\r\n2.75\tc", "f.log");
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_EQ(arrivals[0].milliseconds, 2000);
  EXPECT_EQ(arrivals[1].milliseconds, 2500);
  EXPECT_EQ(arrivals[1].text, "b");
  EXPECT_EQ(arrivals[2].milliseconds, 2750);
  EXPECT_EQ(arrivals[2].text, "c");
}

TEST(ArrivalLog, NamesTheFileAndLineOfABadLine) {
  struct Case {
    std::string log;
    std::string message;
  };
  const std::string good = "0.000\ta\n";
  const Case cases[] = {
      {good + "0.100 no tab\n", "f.log:2: no tab between the time and the text"},
      {good + "\n", "f.log:2: no tab"},
      {good + good + "abc\tx\n", "f.log:3: bad time \"abc\""},
      {good + "1.2345\tx\n", "f.log:2: bad time \"1.2345\""},
      {good + "1e3\tx\n", "f.log:2: bad time \"1e3\""},
      {good + ".5\tx\n", "f.log:2: bad time \".5\""},
      {good + "5.\tx\n", "f.log:2: bad time \"5.\""},
      {good + "\tx\n", "f.log:2: bad time \"\""},
      {"-1.000\tx\n", "f.log:1: negative time \"-1.000\""},
      {good + "99999999999\tx\n", "f.log:2: time \"99999999999\" is too large"},
      {"2.500\ta\n2.499\tb\n", "f.log:2: time 2.499 is before the previous line's 2.500"},
      {"", "f.log: no arrivals in the log"},
  };
  for (const Case& c : cases) {
    try {
      parseLog(c.log, "f.log");
      ADD_FAILURE() << "accepted: " << c.log;
    } catch (const LogError& error) {
      // Compares as many characters as the case gives, so a case may leave out the message's tail.
      EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message) << c.log;
    }
  }
}

TEST(ArrivalLog, SaysWhenTheFileCannotBeRead) {
  // "/" exists but is a directory, so its failure may show at the read and not at the opening.
  for (const std::string path : {"/nonexistent/f.log", "/"}) {
    try {
      readLog(path);
      ADD_FAILURE() << path;
    } catch (const LogError& error) {
      EXPECT_EQ(std::string(error.what()).find(path + ": cannot "), 0u) << error.what();
    }
  }
}

}  // namespace
}  // namespace mfi::send
