/*
 * Checks the two decisions HostCheck makes from request headers, each with a table of cases.
 * `answers` decides whether a Host value names this computer: an address, localhost, the
 * computer's name with or without ".local", or an added name, with an optional port. `sameOrigin`
 * needs no HostCheck object and compares an Origin with a Host.
 */
#include "web/host_check.h"

#include <gtest/gtest.h>

namespace mfi {
namespace {

TEST(HostCheck, AnswersAddressesItsOwnNamesAndAddedOnes) {
  // The cases differ from these names in letter case, which must not matter.
  const HostCheck check("Cockpit-PC", {"mfi.lan"});
  struct Case {
    const char* host;
    bool answered;
  };
  const Case cases[] = {
      {"127.0.0.1", true},
      {"192.168.1.20:8080", true},
      {"[::1]:20082", true},
      {"[fe80::1]", true},
      {"localhost:20082", true},
      {"LOCALHOST", true},
      {"cockpit-pc", true},
      {"Cockpit-PC.local:20082", true},
      {"mfi.lan:1", true},
      {"evil.example", false},
      {"evil.example:20082", false},
      {"127.0.0.1.evil.example", false},
      {"localhost.evil.example", false},
      {"cockpit-pc.evil.example", false},
      {"", false},
      {":20082", false},
      {"localhost:port", false},
      {"localhost:20082:1", false},
      {"[::1", false},
      {"[::1]x", false},
      {"[evil.example]", false},
  };
  for (const Case& c : cases) EXPECT_EQ(check.answers(c.host), c.answered) << '"' << c.host << '"';
}

TEST(HostCheck, WithoutAComputerNameAnswersOnlyLocalhostAndAddresses) {
  const HostCheck check("", {});
  EXPECT_TRUE(check.answers("localhost"));
  EXPECT_TRUE(check.answers("10.0.0.1"));
  // An empty computer name with ".local" appended would give just this, so it must not become a
  // name that is answered.
  EXPECT_FALSE(check.answers(".local"));
}

TEST(HostCheck, AStreamComesOnlyFromThePageOfTheSameHost) {
  struct Case {
    const char* origin;
    const char* host;
    bool same;
  };
  const Case cases[] = {
      {"http://127.0.0.1:20082", "127.0.0.1:20082", true},
      {"http://Cockpit-PC.local:20082", "cockpit-pc.local:20082", true},
      {"http://localhost", "localhost", true},
      {"http://127.0.0.1:20083", "127.0.0.1:20082", false},
      {"https://127.0.0.1:20082", "127.0.0.1:20082", false},
      {"http://evil.example", "127.0.0.1:20082", false},
      {"http://127.0.0.1:20082.evil.example", "127.0.0.1:20082", false},
      {"null", "127.0.0.1:20082", false},
      {"", "127.0.0.1:20082", false},
      {"http://", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HostCheck::sameOrigin(c.origin, c.host), c.same) << c.origin << " for " << c.host;
}

}  // namespace
}  // namespace mfi
