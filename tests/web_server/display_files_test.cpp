/*
 * Fills a ServedFiles with the display's files from a list of asset directories and checks what
 * can then be found by path: the page, its scripts, the fonts with their licence, and the
 * pictures. The picture paths are built from the artwork catalogue, so the test follows the
 * catalogue as it grows. AddDisplayFiles returns nothing on success and a message on failure.
 */
#include "web/display_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "display/artwork_catalogue.h"

namespace mfi {
namespace {

TEST(DisplayFiles, ServesThePageItsScriptsIconFaceAndEveryPictureDrawn) {
  ServedFiles files;
  // The first directory is not expected to exist: the files may come from a later one in the list.
  const std::optional<std::string> failure = AddDisplayFiles(files, {"/nowhere", MFI_SOURCE_ASSETS_DIR});
  ASSERT_FALSE(failure) << *failure;
  for (const char* path : {"/", "/index.html", "/display.js", "/list_message.js", "/painter.js", "/icon.png"}) {
    ASSERT_NE(files.find(path), nullptr) << path;
    EXPECT_FALSE(files.find(path)->content.empty()) << path;
  }
  EXPECT_NE(files.find("/")->content.find("<html"), std::string::npos);
  for (const char* face : {"/font/ZelvarMfiSans-Regular.ttf", "/font/ZelvarMfiSans-Bold.ttf"}) {
    const ServedFile* font = files.find(face);
    ASSERT_NE(font, nullptr) << face;
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    EXPECT_EQ(font->content.substr(0, 4), std::string("\0\1\0\0", 4)) << "a TrueType font";
    EXPECT_EQ(font->caching, Caching::kKeep);
  }
  ASSERT_NE(files.find("/font/LICENSE"), nullptr);
  EXPECT_NE(files.find("/font/LICENSE")->content.find("SIL Open Font License"), std::string::npos);
  for (const ArtworkEntry& entry : kArtworkCatalogue) {
    const ServedFile* picture = files.find("/assets/" + std::string(entry.name) + ".png");
    // This checks both ways: an entry marked as drawn must be served, and one that is not must be
    // absent.
    EXPECT_EQ(picture != nullptr, entry.drawn) << entry.name;
    if (picture) {
      EXPECT_EQ(picture->content.substr(1, 3), "PNG") << entry.name;
      EXPECT_EQ(picture->contentType, "image/png");
      EXPECT_EQ(picture->caching, Caching::kKeep);
    }
  }
}

TEST(DisplayFiles, SaysWhichPictureIsMissing) {
  ServedFiles files;
  const std::optional<std::string> failure =
      AddDisplayFiles(files, {(std::filesystem::temp_directory_path() / "mfi-no-artwork-here").string()});
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("mfi-no-artwork-here"), std::string::npos);
  EXPECT_NE(failure->find("Plane.png"), std::string::npos);
}

}  // namespace
}  // namespace mfi
