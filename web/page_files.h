#pragma once
// The page and the files it loads but the pictures, built into the program
// so that an installation serves exactly the page it was built with.

#include <span>
#include <string_view>

#include "web/served_files.h"

namespace mfi {

struct EmbeddedFile {
  const char* path;
  const char* contentType;
  Caching caching;
  std::string_view content;
};

std::span<const EmbeddedFile> PageFiles();

}  // namespace mfi
