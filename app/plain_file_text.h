#pragma once
// A small file of the user's text read as the display reads its settings:
// only a regular file (a pipe or a device may never end), and no more of it
// than the reader needs, so a huge file is not read to its end.

#include <functional>
#include <string>
#include <string_view>

#include "app/file_operations.h"

namespace mfi {

struct PlainFileText {
  enum class Outcome { Read, Missing, CannotOpen, NotAFile, CannotRead };
  Outcome outcome = Outcome::Read;
  std::string text;  // what was read, when Read
  int error = 0;     // the system's error, for CannotOpen and CannotRead
};

// Reads `path` a piece at a time, handing each piece to `enough`, until the
// file ends or `enough` says no more is needed.
PlainFileText ReadPlainFileText(const std::string& path, FileOperations& files,
                                const std::function<bool(std::string_view received)>& enough);

}  // namespace mfi
