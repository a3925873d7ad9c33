/*
 * Checks the arrival log in both directions. logLine turns a time in milliseconds and a text into
 * one line; parseLog turns a whole log back into arrivals, and LogReader and readLog do so from a
 * file. A refused log ends in a LogError, whose message is checked because it names the file and,
 * for a bad line, its number. The file tests first write their logs to the temporary directory,
 * then hold the reader to what parseLog says.
 */
#include "tools/send/arrival_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace mfi::send {
namespace {

// Line breaks are dropped with nothing put in their place, so "2\r\n3" becomes 23 and the arrival
// stays on one log line. A tab in the text is kept, because the first tab alone divides time from
// text.
TEST(ArrivalLog, WritesTimeWithThreeDecimalsATabAndTheTextWithoutLineBreaks) {
  EXPECT_EQ(logLine(0, "1 2 3 $"), "0.000\t1 2 3 $\n");
  EXPECT_EQ(logLine(12345, "1 2\r\n3 $\r\n"), "12.345\t1 23 $\n");
  EXPECT_EQ(logLine(1000, ""), "1.000\t\n");
  EXPECT_EQ(logLine(3600007, "a\tb"), "3600.007\ta\tb\n");
}

TEST(ArrivalLog, ReadsBackWhatItWrites) {
  // The second and third arrivals share the time 40: equal times are in order, and only an earlier
  // one is refused.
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
  // The digits after the point are a fraction of a second, not a count of milliseconds: 2.5 is
  // 2500, not 2005.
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
  // A time needs digits on both sides of its point, at most three decimals and no exponent. Lines
  // count from 1, so a bad line after one good line is reported as 2; an empty log has no line to
  // name.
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
      EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message) << c.log;
    }
  }
}

TEST(ArrivalLog, TakesTheLongestLineAndRefusesALongerOne) {
  // The time and the tab take six bytes, which makes this line exactly kLongestLogLine long. The
  // \r\n added below does not count towards the limit.
  const std::string longest = "0.000\t" + std::string(kLongestLogLine - 6, 'x');
  EXPECT_EQ(parseLog(longest + "\r\n", "f.log").size(), 1u);
  try {
    parseLog(longest + "x\n", "f.log");
    ADD_FAILURE() << "accepted a longer line";
  } catch (const LogError& error) {
    EXPECT_EQ(std::string(error.what()), "f.log:1: longer than 65600 bytes, more than --record writes");
  }
}

std::string WrittenLog(const std::string& name, const std::string& content) {
  const std::string path = testing::TempDir() + "mfi_arrival_" + name;
  // Binary mode keeps \n and \r\n as given on Windows too. The temporary stream closes at the end
  // of this statement, so the file is complete before a caller opens it.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// The reader holds a line at a time: what it reads and what it refuses are
// those of the whole text.
TEST(ArrivalLog, ReaderReadsAFileAsTheWholeTextReadsAndAgainFromItsStart) {
  const std::string content = "0\ta\r\n1.5\tb\n" + std::string(70000, 'c') + "\n";
  const std::string path = WrittenLog("reader.log", "0\ta\r\n1.5\tb\n2\t" + std::string(65000, 'c'));
  LogReader reader(path);
  ASSERT_TRUE(reader.canBeReadAgain());
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Arrival> arrivals;
    while (std::optional<Arrival> arrival = reader.next()) arrivals.push_back(*arrival);
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[1].milliseconds, 1500);
    EXPECT_EQ(arrivals[1].text, "b");
    EXPECT_EQ(arrivals[2].text, std::string(65000, 'c'));
    // Rewinding must also forget the last time, 2 s; otherwise the second pass would refuse the
    // first line, at 0, as going backwards.
    reader.rewind();
  }
  for (const std::string& bad : {content, std::string("0\ta\n\n"), std::string("2\ta\n1\tb\n"), std::string()}) {
    const std::string badPath = WrittenLog("bad.log", bad);
    std::string fromText;
    std::string fromReader;
    try {
      parseLog(bad, badPath);
    } catch (const LogError& error) {
      fromText = error.what();
    }
    try {
      readLog(badPath);
    } catch (const LogError& error) {
      fromReader = error.what();
    }
    // Without this, a log that both sides accept would leave two empty messages, which compare as
    // equal.
    EXPECT_FALSE(fromReader.empty());
    EXPECT_EQ(fromReader, fromText);
  }
}

#ifndef _WIN32  // a file that never ends
// /dev/zero gives bytes without end and no line break, so this returns only if the reader stops at
// the length limit instead of looking for the line's end.
TEST(ArrivalLog, ReaderRefusesAFileWithoutLineEndsAtOnce) {
  LogReader reader("/dev/zero");
  EXPECT_FALSE(reader.canBeReadAgain());
  try {
    reader.next();
    ADD_FAILURE() << "read a line from /dev/zero";
  } catch (const LogError& error) {
    EXPECT_EQ(std::string(error.what()).find("/dev/zero:1: longer than"), 0u) << error.what();
  }
}
#endif

TEST(ArrivalLog, SaysWhenTheFileCannotBeRead) {
  // A directory may open and fail only when read, so the check accepts whatever follows "cannot ".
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
