#pragma once
// The sending modes of mfi-send: the demo flight and the replay of a log.

#include <chrono>

#include "tools/send/send_options.h"

namespace mfi::send {

// When a sender that started now stops waiting for its displays: at the end of
// --seconds, or after a minute.
std::chrono::steady_clock::time_point giveUpWaitingAt(const SendOptions& options);

// Sends the demo flight at the chosen rate, for the chosen seconds or without end.
void runDemo(const SendOptions& options);

// Sends every arrival of the log, the first at once and each other one at its
// recorded time after the first, divided by the speed. A log file is checked
// whole before anything is sent; a log through a pipe is played as it comes.
// Over UDP a line too long for a datagram is skipped, and counted.
void runReplay(const SendOptions& options);

}  // namespace mfi::send
