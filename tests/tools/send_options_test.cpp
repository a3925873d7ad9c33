#include "tools/send/send_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mfi::send {
namespace {

TEST(SendOptions, DefaultsToUdpOnTheDisplaysPortsOfThisComputer) {
  const SendOptions demo = parseSendOptions({"--demo"});
  EXPECT_EQ(demo.mode, SendMode::Demo);
  EXPECT_EQ(demo.transport, Transport::Udp);
  EXPECT_EQ(demo.host, "127.0.0.1");
  EXPECT_EQ(demo.port, 20083);
  EXPECT_EQ(demo.rate, 30);
  EXPECT_FALSE(demo.seconds);

  const SendOptions record = parseSendOptions({"--tcp", "--record", "out.log"});
  EXPECT_EQ(record.mode, SendMode::Record);
  EXPECT_EQ(record.file, "out.log");
  EXPECT_EQ(record.listenPort, 20081);

  const SendOptions replay =
      parseSendOptions({"--replay", "in.log", "--speed", "2.5", "--tcp", "--host", "cockpit", "--port", "4000"});
  EXPECT_EQ(replay.mode, SendMode::Replay);
  EXPECT_EQ(replay.file, "in.log");
  EXPECT_EQ(replay.speed, 2.5);
  EXPECT_EQ(replay.host, "cockpit");
  EXPECT_EQ(replay.port, 4000);
}

TEST(SendOptions, RefusesWhatItCannotDo) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--udp"},
      {"--demo", "--replay", "x"},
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
  };
  for (const std::vector<std::string>& arguments : bad) {
    std::string line;
    for (const std::string& argument : arguments) line += argument + " ";
    EXPECT_THROW(parseSendOptions(arguments), UsageError) << line;
  }
}

}  // namespace
}  // namespace mfi::send
