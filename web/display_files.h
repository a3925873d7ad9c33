#pragma once
// The files a browser display loads, each under the path the page asks for:
// the page, its scripts, the icon and the face, built into the program, and
// the artwork pictures the flight page draws, read once at start.

#include <optional>
#include <string>
#include <vector>

#include "web/served_files.h"

namespace mfi {

// Adds every file the page loads to `files`, each picture as
// "/assets/NAME.png" from the first of `artworkDirectories` that holds it;
// the reason when one cannot be read.
std::optional<std::string> AddDisplayFiles(ServedFiles& files, const std::vector<std::string>& artworkDirectories);

}  // namespace mfi
