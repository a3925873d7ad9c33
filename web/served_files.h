#pragma once
// The files a browser may fetch, each under one fixed path, held in memory
// from start to end. A request is answered from this table or not at all:
// nothing it says ever reaches the file system.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace mfi {

// How long a browser may keep a file without asking again.
enum class Caching {
  kRevalidate,  // the page and its script: a new version shows at the next load
  kKeep,        // pictures and the font: a reconnect loads nothing again
};

struct ServedFile {
  std::string contentType;
  std::string content;
  Caching caching = Caching::kRevalidate;
  // A tag of the content, quoted as the ETag header carries it.
  std::string entityTag;
};

class ServedFiles {
 public:
  // Serves `content` at `path` (beginning with '/'), replacing what was there.
  void add(std::string path, std::string contentType, std::string content, Caching caching);

  // Serves the file at `source` at `path`; the reason when it cannot be read.
  std::optional<std::string> addFromFile(std::string path, std::string contentType,
                                         const std::filesystem::path& source, Caching caching);

  // The file a request's target names (its query ignored); none for any other.
  const ServedFile* find(std::string_view target) const;

 private:
  std::map<std::string, ServedFile, std::less<>> files_;
};

}  // namespace mfi
