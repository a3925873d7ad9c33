#include "web/display_files.h"

#include "display/artwork_catalogue.h"

namespace mfi {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJavaScript = "text/javascript; charset=utf-8";
constexpr const char* kPng = "image/png";
constexpr const char* kTrueType = "font/ttf";
constexpr const char* kText = "text/plain; charset=utf-8";

struct FixedFile {
  const char* path;
  std::filesystem::path DisplayFileSources::*source;
  const char* contentType;
  Caching caching;
};

constexpr FixedFile kFixedFiles[] = {
    {"/", &DisplayFileSources::page, kHtml, Caching::kRevalidate},
    {"/index.html", &DisplayFileSources::page, kHtml, Caching::kRevalidate},
    {"/display.js", &DisplayFileSources::script, kJavaScript, Caching::kRevalidate},
    {"/icon.png", &DisplayFileSources::icon, kPng, Caching::kKeep},
    {"/font/LiberationSans-Regular.ttf", &DisplayFileSources::font, kTrueType, Caching::kKeep},
    {"/font/LICENSE", &DisplayFileSources::fontLicence, kText, Caching::kRevalidate},
};

}  // namespace

DisplayFileSources DebianFontSources(DisplayFileSources sources) {
  sources.font = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
  sources.fontLicence = "/usr/share/doc/fonts-liberation2/copyright";
  return sources;
}

std::optional<std::string> AddDisplayFiles(ServedFiles& files, const DisplayFileSources& sources) {
  for (const FixedFile& file : kFixedFiles) {
    if (auto failure = files.addFromFile(file.path, file.contentType, sources.*file.source, file.caching)) return failure;
  }
  // Only the pictures an instrument draws: the page loads no others.
  for (const ArtworkEntry& entry : kArtworkCatalogue) {
    if (!entry.drawn) continue;
    const std::string name = std::string(entry.name) + ".png";
    if (auto failure = files.addFromFile("/artwork/" + name, kPng, sources.artworkDirectory / name, Caching::kKeep)) {
      return failure;
    }
  }
  return std::nullopt;
}

}  // namespace mfi
