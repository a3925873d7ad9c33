#pragma once
// Where the running program lies, so that it finds the files installed or
// unpacked beside it without a path of the build machine compiled in.

#include <filesystem>

namespace mfi {

// The folder holding this program's executable; empty when the system cannot say.
std::filesystem::path ProgramDirectory();

}  // namespace mfi
