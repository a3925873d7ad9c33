#pragma once
// What the Qt listener tests share: an application object for Qt's event
// loop, free loopback ports and a bounded way to wait for arrivals; beside
// them, the telemetry lines and memory figures every listener test uses.

#include <QCoreApplication>
#include <QEvent>
#include <QHostAddress>
#include <QTcpServer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/plain_net_support.h"
#include "telemetry/flight_state.h"
#include "telemetry/telemetry_intake.h"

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
