/*
 * Builds both search paths from the program's directory, the neighbouring one first; the second
 * keeps its ".." unresolved in the string.
 */
#include "display/artwork_directories.h"

#include <filesystem>

#include "platform/program_directory.h"

namespace mfi {

std::vector<std::string> DefaultArtworkDirectories() {
  const std::filesystem::path programDirectory = ProgramDirectory();
  if (programDirectory.empty()) return {};
  return {(programDirectory / "assets").string(), (programDirectory / "../share/zelvar-mfi/assets").string()};
}

}  // namespace mfi
