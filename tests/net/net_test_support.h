#pragma once
// What the listener tests share: an application object for Qt's event loop,
// free loopback ports, telemetry lines and a bounded way to wait for arrivals.

#include <QCoreApplication>
#include <QEvent>
#include <QHostAddress>
#include <QTcpServer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "telemetry/flight_state.h"
#include "telemetry/telemetry_intake.h"
#include "telemetry/telemetry_parser.h"

namespace mfi::test {

using namespace std::chrono_literals;

// A port that the system has just reported free.
inline quint16 FreeTcpPort() {
  QTcpServer probe;
  EXPECT_TRUE(probe.listen(QHostAddress::AnyIPv4, 0));
  return probe.serverPort();
}

inline quint16 FreeUdpPort() {
  QUdpSocket probe;
  EXPECT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
  return probe.localPort();
}

// Thirty whole-number values that differ for every seed, then "$".
inline std::string TelemetryLine(int seed) {
  std::string line;
  for (int k = 1; k <= FlightState::kFieldCount; ++k) line += std::to_string(seed * 100 + k) + ' ';
  return line + '$';
}

// The flight state that `line` leaves, from the start values.
inline FlightState StateAfter(std::string_view line) {
  FlightState expected;
  expected.setStartValues();
  Parse(line, expected);
  return expected;
}

// A size from /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 when it is missing.
inline std::size_t ProcessStatusBytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.size() <= field.size() || line.compare(0, field.size(), field) != 0 || line[field.size()] != ':') {
      continue;
    }
    const std::size_t digits = line.find_first_of("0123456789");
    if (digits == std::string::npos) return 0;
    std::size_t kilobytes = 0;
    std::from_chars(line.data() + digits, line.data() + line.size(), kilobytes);
    return kilobytes * 1024;
  }
  return 0;
}

// Starts the peak resident set (VmHWM) afresh from the current one; false when the system refuses.
inline bool ResetPeakResidentSet() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  clearRefs.flush();
  return clearRefs.good();
}

class NetTest : public ::testing::Test {
 protected:
  NetTest();

  // Runs the event loop until `done` holds or `limit` has passed; returns done().
  bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s);
  void spinFor(std::chrono::milliseconds span);

  // One pass of the event loop, deferred deletions included.
  void processEvents();

  std::function<void(const std::string&)> recordError() {
    return [this](const std::string& message) { errors.push_back(message); };
  }

 private:
  int argc_ = 1;
  char name_[16] = "mfi_net_tests";
  char* argv_[2] = {name_, nullptr};
  QCoreApplication app_{argc_, argv_};

 protected:
  FlightState state;
  TelemetryIntake intake{state};
  std::vector<std::string> errors;
};

inline NetTest::NetTest() { state.setStartValues(); }

inline void NetTest::processEvents() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline bool NetTest::spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    processEvents();
    std::this_thread::sleep_for(1ms);
  }
  return done();
}

inline void NetTest::spinFor(std::chrono::milliseconds span) {
  spinUntil([] { return false; }, span);
}

}  // namespace mfi::test
