#pragma once
// --record: listens on a port like the display does, writes every arrival
// (over TCP: every line up to its "$") to the log with its time, and says once
// a second on stderr how many have come. SIGINT or SIGTERM stops it; what has
// arrived by then is written, except a TCP line still waiting for its "$".

#include "tools/send/send_options.h"

namespace mfi::send {

void runRecord(const SendOptions& options);

}  // namespace mfi::send
