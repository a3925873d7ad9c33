/*
 * Checks the table of files the server hands out, which is filled before use and then searched by
 * request path. Every test builds its own table, adds content directly or from disk, and looks it
 * up again; a null result means that nothing is served there.
 */
#include "web/served_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace mfi {
namespace {

TEST(ServedFiles, FindsOnlyTheExactPathsGiven) {
  ServedFiles files;
  files.add("/index.html", "text/html", "page", Caching::kRevalidate);
  files.add("/artwork/ADI_pitch.png", "image/png", "picture", Caching::kKeep);
  ASSERT_NE(files.find("/index.html"), nullptr);
  EXPECT_EQ(files.find("/index.html")->content, "page");
  ASSERT_NE(files.find("/index.html?v=2"), nullptr) << "a query does not change the file";
  EXPECT_EQ(files.find("/artwork/ADI_pitch.png")->caching, Caching::kKeep);
  // Paths are compared as written: capitals, doubled slashes, dots and percent codes are not
  // evened out. Even "/" finds nothing, as it was not added.
  for (const char* other : {"", "/", "index.html", "/INDEX.HTML", "/index.html/", "/artwork/../index.html", "/artwork/",
                            "/artwork", "//index.html", "/index.html%00", "/artwork/ADI_pitch.png/.."}) {
    EXPECT_EQ(files.find(other), nullptr) << other;
  }
}

TEST(ServedFiles, TagsChangeWithTheContentAlone) {
  ServedFiles files;
  // Two paths share one content, so a tag that took in the path would differ between them.
  files.add("/a", "text/plain", "one", Caching::kKeep);
  files.add("/b", "text/plain", "one", Caching::kKeep);
  files.add("/c", "text/plain", "two", Caching::kKeep);
  const std::string& tag = files.find("/a")->entityTag;
  EXPECT_EQ(tag.front(), '"');
  EXPECT_EQ(tag.back(), '"');
  EXPECT_EQ(tag, files.find("/b")->entityTag);
  EXPECT_NE(tag, files.find("/c")->entityTag);
}

TEST(ServedFiles, ReadsAFileOnceAtTheStart) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "mfi_served_file_test.txt";
  {
    // The inner scope closes the stream, which writes out its buffer before the file is read.
    std::ofstream file(path, std::ios::binary);
    // The length is given because the text holds a zero byte: 7 + 1 + 4 = 12. Without it the
    // string would end after "licence".
    file << std::string("licence\0text", 12);
  }
  ServedFiles files;
  EXPECT_FALSE(files.addFromFile("/licence.txt", "text/plain", path, Caching::kKeep));
  // With the file gone before the lookup, the content must come from memory. The same path then
  // serves as the missing file below.
  std::filesystem::remove(path);
  ASSERT_NE(files.find("/licence.txt"), nullptr);
  EXPECT_EQ(files.find("/licence.txt")->content, std::string("licence\0text", 12));

  const std::optional<std::string> failure = files.addFromFile("/gone", "text/plain", path, Caching::kKeep);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find(path.string()), std::string::npos);
  EXPECT_EQ(files.find("/gone"), nullptr);
}

}  // namespace
}  // namespace mfi
