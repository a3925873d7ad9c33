/*
 * Checks how the brightness percentage is stored in a small file next to the settings file: where
 * it lies, which texts are accepted, and how a save replaces the old content. Each test works on
 * real files in a temporary directory of its own. The file calls go through a FileOperations
 * object, which lets one test make a single step of a save fail while the others really run.
 */
#include "app/brightness_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace mfi {
namespace {

class BrightnessFile : public testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so that tests run side by side in separate processes do not
    // share a directory.
    directory_ = std::filesystem::temp_directory_path() /
                 ("mfi-brightness-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was killed before TearDown may have left files here, which would upset the file
    // counts.
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    // Only the path is derived from config.txt; that file is never created, so a saved brightness
    // file is the single entry in the directory.
    path_ = BrightnessFilePath((directory_ / "config.txt").string());
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  void writeFile(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
  // Binary mode on both sides keeps CR and LF as they are, so the line ends can be compared
  // exactly on every platform.
  std::string readFile() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  int filesInDirectory() const {
    // Counts every entry, whatever its name, so a temporary file left by a save shows up without
    // the test knowing what it is called.
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(directory_), {}));
  }

  std::filesystem::path directory_;
  std::string path_;
  FileOperations files_;
};

TEST_F(BrightnessFile, LiesBesideTheSettingsFileItBelongsTo) {
  EXPECT_EQ(BrightnessFilePath("config.txt"), "config.txt.brightness");
  EXPECT_EQ(BrightnessFilePath("/home/pilot/.config/zelvar-mfi/right.txt"),
            "/home/pilot/.config/zelvar-mfi/right.txt.brightness");
}

TEST_F(BrightnessFile, AMissingFileIsFullBrightnessWithNothingToTell) {
  // The percentage stays empty rather than becoming 100, and the empty problem text sets a missing
  // file apart from an unreadable one.
  const BrightnessReading reading = ReadBrightnessFile(path_, files_);
  EXPECT_EQ(reading.percent, std::nullopt);
  EXPECT_EQ(reading.problem, "");
}

TEST_F(BrightnessFile, ReadsAWholePercentageFromTenToAHundred) {
  struct Case {
    std::string text;
    std::optional<int> percent;
  };
  // One line end at most may follow the digits, and 9 and 101 lie just outside the range. A
  // hundred zeros before 30 are refused although the number would fit, the embedded NUL checks
  // that reading does not stop at it, and the twenty nines exceed a 64-bit integer.
  for (const Case& c : {Case{"30\r\n", 30}, Case{"30\n", 30}, Case{"30\r", 30}, Case{"30", 30}, Case{"10\r\n", 10},
                        Case{"100\r\n", 100}, Case{"9\r\n", {}}, Case{"101\r\n", {}}, Case{"-30\r\n", {}},
                        Case{"+30\r\n", {}}, Case{" 30\r\n", {}}, Case{"30 \r\n", {}}, Case{"30%\r\n", {}},
                        Case{"30\r\n\r\n", {}}, Case{"3e1\r\n", {}}, Case{"", {}}, Case{"bright\r\n", {}},
                        Case{std::string(100, '0') + "30", {}}, Case{std::string("3\0", 2) + "0", {}},
                        Case{"99999999999999999999", {}}}) {
    writeFile(c.text);
    const BrightnessReading reading = ReadBrightnessFile(path_, files_);
    EXPECT_EQ(reading.percent, c.percent) << c.text;
    // A file that is there but holds no brightness is named to the user.
    EXPECT_EQ(reading.problem.empty(), c.percent.has_value()) << c.text;
    if (!c.percent) {
      EXPECT_NE(reading.problem.find(path_), std::string::npos) << reading.problem;
    }
  }
}

TEST_F(BrightnessFile, SavesThePercentageInPlaceOfTheOldFile) {
  // The old text is longer than the new one, so writing over it without truncating would leave a
  // tail that readFile shows.
  writeFile("80\r\nan older, longer text\r\n");
  EXPECT_EQ(WriteBrightnessFile(path_, 30, files_), std::nullopt);
  EXPECT_EQ(readFile(), "30\r\n");
  EXPECT_EQ(ReadBrightnessFile(path_, files_).percent, 30);
  EXPECT_EQ(filesInDirectory(), 1);
}

// The real calls, except that the chosen one fails as a full disk would.
class FailingFiles : public FileOperations {
 public:
  enum class Failing { Create, Write, Sync, Rename };
  explicit FailingFiles(Failing failing) : failing_(failing) {}

  int createNew(const char* path) override {
    // Only the chosen step is replaced; the steps before it touch the disk, so there is something
    // for the save to clean up.
    return failing_ == Failing::Create ? fail() : FileOperations::createNew(path);
  }
  std::int64_t write(int descriptor, const char* data, std::size_t size) override {
    return failing_ == Failing::Write ? fail() : FileOperations::write(descriptor, data, size);
  }
  int sync(int descriptor) override { return failing_ == Failing::Sync ? fail() : FileOperations::sync(descriptor); }
  int rename(const char* from, const char* to) override {
    return failing_ == Failing::Rename ? fail() : FileOperations::rename(from, to);
  }

 private:
  static int fail() {
    // Set as a failing system call would set it, because the expected message is built from this
    // code.
    errno = ENOSPC;
    return -1;
  }
  Failing failing_;
};

TEST_F(BrightnessFile, AFailedSaveLeavesTheOldFileWholeAndNothingBeside) {
  for (const FailingFiles::Failing failing : {FailingFiles::Failing::Create, FailingFiles::Failing::Write,
                                              FailingFiles::Failing::Sync, FailingFiles::Failing::Rename}) {
    // Written afresh on each pass, so every failing step starts from the same old content.
    writeFile("80\r\n");
    FailingFiles files(failing);
    const std::optional<std::string> error = WriteBrightnessFile(path_, 30, files);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "Could not save " + path_ + ": " + std::generic_category().message(ENOSPC));
    EXPECT_EQ(readFile(), "80\r\n");
    // One entry means the new file was removed after the failure, at whichever step it came.
    EXPECT_EQ(filesInDirectory(), 1);
  }
}

TEST_F(BrightnessFile, WhatIsNotAFileIsNeitherReadNorReplaced) {
  // A directory in the file's place stands for anything that is not a regular file; the save has
  // to refuse it and leave it there.
  std::filesystem::create_directory(path_);
  EXPECT_EQ(ReadBrightnessFile(path_, files_).percent, std::nullopt);
  EXPECT_EQ(ReadBrightnessFile(path_, files_).problem, "brightness file " + path_ + " is not a file");
  EXPECT_EQ(WriteBrightnessFile(path_, 30, files_), "Could not save " + path_ + ": it is not a file");
  EXPECT_TRUE(std::filesystem::is_directory(path_));
}

}  // namespace
}  // namespace mfi
