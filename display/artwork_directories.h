#pragma once
// Where the programs look for the artwork.

#include <string>
#include <vector>

namespace mfi {

// assets/ beside the executable (a build tree links it there, the Windows
// zip unpacks it there), then the installed data directory relative to it;
// nothing when the system cannot say where the program lies.
std::vector<std::string> DefaultArtworkDirectories();

}  // namespace mfi
