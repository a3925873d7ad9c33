#pragma once
// The files a browser display loads, each under the path the page asks
// for, read once at start from where this installation keeps them.

#include <filesystem>
#include <optional>
#include <string>

#include "web/served_files.h"

namespace mfi {

struct DisplayFileSources {
  std::filesystem::path page;
  std::filesystem::path script;
  std::filesystem::path icon;
  // The artwork pictures, each as "NAME.png".
  std::filesystem::path artworkDirectory;
  // Liberation Sans, and the licence it is shipped under.
  std::filesystem::path font;
  std::filesystem::path fontLicence;
};

// Where Debian's fonts-liberation2 installs the font and its licence.
DisplayFileSources DebianFontSources(DisplayFileSources sources);

// Adds every file the page loads to `files`; the reason when one cannot be read.
std::optional<std::string> AddDisplayFiles(ServedFiles& files, const DisplayFileSources& sources);

}  // namespace mfi
