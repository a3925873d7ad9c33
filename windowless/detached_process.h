#pragma once
// Starts a program that lives on by itself: no shell reads its arguments,
// the display does not wait for it, and the program ending (a browser the
// user closed) does not end the display.

#include <optional>
#include <string>
#include <vector>

namespace mfi {

// Starts the program `arguments[0]` (a path, never looked up) with the
// whole vector as its arguments, the program's path first. POSIX gives it
// the vector as it stands; Windows one command line that splits back into
// it. Its standard streams lead nowhere, so that what it prints does not
// mix with the display's. Why it could not be started, naming the program.
std::optional<std::string> StartDetached(const std::vector<std::string>& arguments);

}  // namespace mfi
