#pragma once
// Where the window's brightness is remembered across runs: a file of its own
// beside the settings file, so that the five-line settings file stays as
// older versions of the display read it. It holds one line, the percentage.

#include <optional>
#include <string>

#include "app/file_operations.h"

namespace mfi {

// The settings file's path followed by ".brightness".
std::string BrightnessFilePath(const std::string& settingsPath);

struct BrightnessReading {
  // Nothing when the file is missing or does not hold a brightness.
  std::optional<int> percent;
  // Why a file that is there was not used, naming it; empty otherwise.
  std::string problem;
};

// A whole percentage from 10 to 100 on the first line, which may end with a
// line break.
BrightnessReading ReadBrightnessFile(const std::string& path, FileOperations& files);

// Saves the percentage as the settings file is saved (WriteWholeFile): the
// old file stays whole until the new one is. Nothing when saved, else why
// not, naming the file.
std::optional<std::string> WriteBrightnessFile(const std::string& path, int percent, FileOperations& files);

}  // namespace mfi
