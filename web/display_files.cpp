/*
 * Fills the table of served files with those built into the program and then each drawn picture,
 * stopping with a reason at the first picture that no artwork directory yields.
 */
#include "web/display_files.h"

#include <filesystem>

#include "display/artwork_catalogue.h"
#include "web/page_files.h"

namespace mfi {

std::optional<std::string> AddDisplayFiles(ServedFiles& files, const std::vector<std::string>& artworkDirectories) {
  for (const EmbeddedFile& file : PageFiles()) {
    files.add(file.path, file.contentType, std::string(file.content), file.caching);
  }
  // Only the pictures an instrument draws: the page loads no others.
  for (const ArtworkEntry& entry : kArtworkCatalogue) {
    if (!entry.drawn) continue;
    const std::string name = std::string(entry.name) + ".png";
    // This text survives only when there are no directories to try; otherwise each failed try
    // overwrites it, so the last directory's failure is the one returned.
    std::optional<std::string> failure = "no artwork directory is given for " + name;
    for (const std::string& directory : artworkDirectories) {
      failure = files.addFromFile("/assets/" + name, "image/png", std::filesystem::path(directory) / name, Caching::kKeep);
      if (!failure) break;
    }
    if (failure) return failure;
  }
  return std::nullopt;
}

}  // namespace mfi
