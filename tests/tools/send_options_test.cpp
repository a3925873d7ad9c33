/*
 * Feeds parseSendOptions argument lists as a shell would split them and compares the returned
 * SendOptions field by field. The accepted cases pin down the mode, the transport, the
 * destinations and the defaults that depend on them; the refused ones must each throw UsageError.
 * Hosts and file names are only compared as text here, so they need not exist. Several tests are
 * tables walked by one loop, so a further spelling of an option is usually covered by adding a
 * row.
 */
#include "tools/send/send_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mfi::send {
namespace {

TEST(SendOptions, DefaultsToTheDemoOverTcpToTheDisplayOfThisComputer) {
  // The first item names its type because a bare {} or {"--demo"} gives the compiler nothing to
  // deduce the list's element type from.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--demo"}}) {
    const SendOptions demo = parseSendOptions(arguments);
    EXPECT_EQ(demo.mode, SendMode::Demo);
    EXPECT_EQ(demo.transport, Transport::Tcp);
    // This has to be an ASSERT: the lines after it index destinations[0], which must not happen on
    // an empty vector.
    ASSERT_EQ(demo.destinations.size(), 1u);
    EXPECT_EQ(demo.destinations[0].host, "127.0.0.1");
    EXPECT_EQ(demo.destinations[0].port, 20081);
    EXPECT_EQ(demo.rate, 30);
    EXPECT_FALSE(demo.seconds);
  }

  // Recording receives instead of sending, so it gets a listen port, 20083 for UDP, and the
  // destination that the demo gets by default must be absent.
  const SendOptions record = parseSendOptions({"--udp", "--record", "out.log"});
  EXPECT_EQ(record.mode, SendMode::Record);
  EXPECT_EQ(record.file, "out.log");
  EXPECT_EQ(record.listenPort, 20083);
  EXPECT_TRUE(record.destinations.empty());

  // --host and --port together describe one destination, wherever they stand among the other
  // options. 2.5 has an exact binary form, so comparing the speed with EXPECT_EQ holds.
  const SendOptions replay =
      parseSendOptions({"--replay", "in.log", "--speed", "2.5", "--udp", "--host", "cockpit", "--port", "4000"});
  EXPECT_EQ(replay.mode, SendMode::Replay);
  EXPECT_EQ(replay.file, "in.log");
  EXPECT_EQ(replay.speed, 2.5);
  ASSERT_EQ(replay.destinations.size(), 1u);
  EXPECT_EQ(replay.destinations[0].host, "cockpit");
  EXPECT_EQ(replay.destinations[0].port, 4000);

  const SendOptions bridge = parseSendOptions({"--from-xplane", "--map", "my.txt", "--seconds", "5"});
  EXPECT_EQ(bridge.mode, SendMode::FromXPlane);
  EXPECT_EQ(bridge.xplane.host, "127.0.0.1");
  EXPECT_EQ(bridge.xplane.port, 49000);
  EXPECT_EQ(bridge.mapFile, "my.txt");
  EXPECT_EQ(bridge.seconds, 5);

  EXPECT_TRUE(parseSendOptions({"--demo", "--version"}).version);
  // Help must win over the unknown option behind it; if that option were still examined and
  // refused, the exception would fail the test.
  EXPECT_TRUE(parseSendOptions({"--help", "--no-such-option"}).help);
}

TEST(SendOptions, SendsToEveryDisplayNamedWithTheTransportsPortWhereNoneIsGiven) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, int>> destinations;
  };
  // The default port can only be filled in once the whole list is read: in "--to=left:7 --to=[::1]
  // --udp" the transport comes last, yet ::1 must get 20083. A bare ::1 is an address as a whole,
  // not a host with port 1; brackets are what allow a port behind an IPv6 address, and they are
  // stripped from the host, while a zone such as %lo stays.
  const std::vector<Case> cases = {
      {{"--to", "left", "--to", "right:20091"}, {{"left", 20081}, {"right", 20091}}},
      {{"--udp", "--to", "10.0.0.7", "--to", "10.0.0.8"}, {{"10.0.0.7", 20083}, {"10.0.0.8", 20083}}},
      {{"--replay", "x", "--udp", "--to", "a:1", "--to", "b"}, {{"a", 1}, {"b", 20083}}},
      {{"--from-xplane", "--xplane", "sim:49001", "--to", "c"}, {{"c", 20081}}},
      {{"--tcp", "--port", "5000"}, {{"127.0.0.1", 5000}}},
      {{"--to", "[::1]:20091", "--to", "::1", "--to", "[fe80::1%lo]"},
       {{"::1", 20091}, {"::1", 20081}, {"fe80::1%lo", 20081}}},
      {{"--host", "::1", "--port", "20091"}, {{"::1", 20091}}},
      {{"--to=left:7", "--to=[::1]", "--udp"}, {{"left", 7}, {"::1", 20083}}},
      {{"--host=cockpit", "--port=4000"}, {{"cockpit", 4000}}},
  };
  for (const Case& test : cases) {
    const SendOptions options = parseSendOptions(test.arguments);
    std::vector<std::pair<std::string, int>> destinations;
    // Plain pairs can be compared in one go, order included, and gtest can print them when they
    // differ.
    for (const Destination& destination : options.destinations) destinations.emplace_back(destination.host, destination.port);
    // The message reads the first two arguments, so each row of the table needs at least two.
    EXPECT_EQ(destinations, test.destinations) << test.arguments[0] << " " << test.arguments[1];
  }
  // The table compares destinations only, so the port given with --xplane is checked here; 49001
  // differs from the default 49000 to show that it was really taken from the argument.
  EXPECT_EQ(parseSendOptions({"--from-xplane", "--xplane", "sim:49001"}).xplane.port, 49001);
}

TEST(SendOptions, TakesEveryValueAfterAnEqualsSignToo) {
  // Both lists of a row ask for the same thing. Only the first equals sign separates the option
  // from its value: "--record=out=1.log" must give the file "out=1.log", just as the spaced form
  // does.
  const struct {
    std::vector<std::string> spaced;
    std::vector<std::string> joined;
  } cases[] = {
      {{"--demo", "--seconds", "5", "--rate", "10"}, {"--demo", "--seconds=5", "--rate=10"}},
      {{"--replay", "in.log", "--speed", "2.5"}, {"--replay=in.log", "--speed=2.5"}},
      {{"--udp", "--record", "out=1.log", "--listen-port", "4000"}, {"--udp", "--record=out=1.log", "--listen-port=4000"}},
      {{"--from-xplane", "--xplane", "sim:49001", "--map", "m.txt"}, {"--from-xplane", "--xplane=sim:49001", "--map=m.txt"}},
  };
  for (const auto& c : cases) {
    const SendOptions spaced = parseSendOptions(c.spaced);
    const SendOptions joined = parseSendOptions(c.joined);
    EXPECT_EQ(joined.mode, spaced.mode) << c.joined[0];
    EXPECT_EQ(joined.seconds, spaced.seconds);
    EXPECT_EQ(joined.rate, spaced.rate);
    EXPECT_EQ(joined.file, spaced.file);
    EXPECT_EQ(joined.speed, spaced.speed);
    EXPECT_EQ(joined.listenPort, spaced.listenPort);
    EXPECT_EQ(joined.xplane.host, spaced.xplane.host);
    EXPECT_EQ(joined.xplane.port, spaced.xplane.port);
    EXPECT_EQ(joined.mapFile, spaced.mapFile);
  }
}

TEST(SendOptions, RefusesWhatItCannotDo) {
  // The rows fall into groups: conflicting modes or transports, missing or empty values, numbers
  // out of range or with trailing text, options that belong to another mode, broken host and port
  // spellings, and switches given a value. Ports run from 1 to 65535, so 0, 65536 and 70000 are
  // refused, and "80x" must not pass as 80.
  const std::vector<std::vector<std::string>> bad = {
      {"--demo", "--replay", "x"},
      {"--demo", "--from-xplane"},
      {"--demo", "--udp", "--tcp"},
      {"--demo", "--port"},
      {"--demo", "--port", "0"},
      {"--demo", "--port", "65536"},
      {"--demo", "--port", "80x"},
      {"--demo", "--rate", "0"},
      {"--demo", "--rate", "nan"},
      {"--demo", "--seconds", "-1"},
      {"--demo", "--seconds", "inf"},
      {"--demo", "--speed", "2"},
      {"--replay", "x", "--speed", "0"},
      {"--replay", "x", "--seconds", "3"},
      {"--record", "x", "--port", "4000"},
      {"--record", "x", "--host", "cockpit"},
      {"--demo", "--listen-port", "4000"},
      {"--demo", "--host", ""},
      {"--demo", "extra"},
      {"--record"},
      {"--to"},
      {"--to", ""},
      {"--to", ":20081"},
      {"--to", "left:"},
      {"--to", "left:0"},
      {"--to", "left:x"},
      {"--to", "left", "--host", "right"},
      {"--to", "left", "--port", "4000"},
      {"--record", "x", "--to", "left"},
      {"--demo", "--xplane", "sim"},
      {"--demo", "--map", "m.txt"},
      {"--from-xplane", "--map", ""},
      {"--from-xplane", "--xplane", "sim:70000"},
      {"--from-xplane", "--rate", "10"},
      {"--to", "[::1"},
      {"--to", "[::1]20081"},
      {"--to", "[]:20081"},
      {"--to", "[::1]:"},
      {"--to", "[::1]:x"},
      {"--to="},
      {"--port="},
      {"--port=0"},
      {"--udp=yes"},
      {"--demo=1"},
      {"--demo", "--from-xplane=1"},
  };
  for (const std::vector<std::string>& arguments : bad) {
    std::string line;
    // All rows fail at the same source line, so the joined arguments are what tells which one was
    // accepted or threw another type of exception.
    for (const std::string& argument : arguments) line += argument + " ";
    EXPECT_THROW(parseSendOptions(arguments), UsageError) << line;
  }
}

TEST(SendOptions, UsageNamesEveryOptionItsDefaultsAndAnExample) {
  const std::string usage = kSendUsage;
  // These are substring searches, so the wording around them may change. The ports repeat the
  // defaults that the first test expects from the parser, which keeps the help text and the parser
  // in step.
  for (const char* text : {"--tcp", "--udp", "--to", "--host", "--port", "--demo", "--seconds", "--rate", "--replay",
                           "--speed", "--record", "--listen-port", "--from-xplane", "--xplane", "--map", "--help",
                           "--version", "(the default", "TCP 20081", "UDP 20083", "127.0.0.1:49000", "example:"}) {
    EXPECT_NE(usage.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace mfi::send
