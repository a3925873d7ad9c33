#pragma once
// The ways telemetry reaches the display. Each has its listener and one row
// in the table of telemetry/telemetry_input.cpp, which also gives the word
// the settings file names it by.

namespace mfi {

enum class Transport { Tcp, Udp };

}  // namespace mfi
