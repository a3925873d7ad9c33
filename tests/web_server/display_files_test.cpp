#include "web/display_files.h"

#include <gtest/gtest.h>

#include "display/artwork_catalogue.h"

namespace mfi {
namespace {

DisplayFileSources SourceTreeFiles() {
  DisplayFileSources sources;
  sources.page = std::filesystem::path(MFI_SOURCE_ASSETS_DIR) / "../app/web/page/index.html";
  sources.script = std::filesystem::path(MFI_SOURCE_ASSETS_DIR) / "../app/web/page/display.js";
  sources.icon = std::filesystem::path(MFI_SOURCE_ASSETS_DIR) / "../packaging/org.zelvar.mfi.png";
  sources.artworkDirectory = MFI_SOURCE_ASSETS_DIR;
  return DebianFontSources(sources);
}

TEST(DisplayFiles, ServesThePageItsScriptIconFontAndEveryPictureDrawn) {
  ServedFiles files;
  const std::optional<std::string> failure = AddDisplayFiles(files, SourceTreeFiles());
  ASSERT_FALSE(failure) << *failure;
  for (const char* path : {"/", "/index.html", "/display.js", "/icon.png"}) {
    ASSERT_NE(files.find(path), nullptr) << path;
    EXPECT_FALSE(files.find(path)->content.empty()) << path;
  }
  const ServedFile* font = files.find("/font/LiberationSans-Regular.ttf");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->content.substr(0, 4), std::string("\0\1\0\0", 4)) << "a TrueType font";
  EXPECT_EQ(font->caching, Caching::kKeep);
  ASSERT_NE(files.find("/font/LICENSE"), nullptr);
  EXPECT_NE(files.find("/font/LICENSE")->content.find("SIL Open Font License"), std::string::npos);
  for (const ArtworkEntry& entry : kArtworkCatalogue) {
    const ServedFile* picture = files.find("/artwork/" + std::string(entry.name) + ".png");
    EXPECT_EQ(picture != nullptr, entry.drawn) << entry.name;
    if (picture) {
      EXPECT_EQ(picture->content.substr(1, 3), "PNG") << entry.name;
      EXPECT_EQ(picture->contentType, "image/png");
      EXPECT_EQ(picture->caching, Caching::kKeep);
    }
  }
}

TEST(DisplayFiles, SaysWhichFileIsMissing) {
  DisplayFileSources sources = SourceTreeFiles();
  sources.artworkDirectory = std::filesystem::temp_directory_path() / "mfi-no-artwork-here";
  ServedFiles files;
  const std::optional<std::string> failure = AddDisplayFiles(files, sources);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("mfi-no-artwork-here"), std::string::npos);
}

}  // namespace
}  // namespace mfi
