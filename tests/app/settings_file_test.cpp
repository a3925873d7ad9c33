/*
 * Checks how a settings text of four whole numbers and a word is parsed, formatted, read from disk
 * and saved back. The text tests hand strings straight to the parser and the formatter. The file
 * tests work in a directory made anew for each test and pass a FileOperations object to the reader
 * and the saver, so a subclass can count the bytes read or make a chosen call fail. Results come
 * back as Settings, as damage with a line number and a reason, or as a save outcome with its error
 * and the name the old file was kept under.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace mfi {
namespace {

using namespace std::string_literals;

// One row of the parsing table: either `expected` holds the settings, or it is empty and only then
// is `damagedLine` looked at.
struct SettingsCase {
  // Ends up in the test's name, so gtest needs it unique in its table and made of letters, digits
  // and underscores only.
  const char* name;
  // A std::string, not a char pointer, so that a row can hold a NUL. Such rows need the `s`
  // suffix, since a plain literal would be cut at the first NUL.
  std::string text;
  // Nothing when the text is not a settings file; `damagedLine` then says where.
  std::optional<Settings> expected;
  // Lines count from 1, so the 0 left in rows that parse names no line.
  int damagedLine = 0;
};

// gtest finds this by the argument's namespace, so it must stay in the same one as SettingsCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

// The settings most tests read or save. As a file they are "100\r\n50\r\n800\r\n1\r\nudp\r\n", the
// text that later tests compare with.
const Settings kUdpWindow{100, 50, 800, 1, "udp"};

class SettingsText : public testing::TestWithParam<SettingsCase> {};

// Settings are compared whole, but for damage only the line number is checked here; the wording
// has its own table further down.
TEST_P(SettingsText, ParsesAllFiveLinesOrNamesTheLineAtFault) {
  const std::variant<Settings, SettingsDamage> parsed = ParseSettings(GetParam().text);
  if (GetParam().expected) {
    // An ASSERT, because std::get on the wrong alternative throws. The reason after it is fetched
    // only when the check has failed, when the variant does hold damage.
    ASSERT_TRUE(std::holds_alternative<Settings>(parsed)) << std::get<SettingsDamage>(parsed).reason;
    EXPECT_EQ(std::get<Settings>(parsed), *GetParam().expected);
  } else {
    ASSERT_TRUE(std::holds_alternative<SettingsDamage>(parsed));
    EXPECT_EQ(std::get<SettingsDamage>(parsed).line, GetParam().damagedLine);
  }
}

// "FourLinesOnly" and "EmptyTransport" differ by one break: a break after line four does not make
// a fifth line, while a second break makes an empty one, which is allowed. Line five loses blanks
// and control codes at its end but keeps a leading blank and capitals. The length limit counts
// bytes, not value: 300 zeros and "50" are refused although the number is 50. The byte order mark
// stands in a literal of its own because "\xBF100" would be read as one long hexadecimal escape.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsText,
    testing::Values(
        SettingsCase{"CrLf", "100\r\n50\r\n800\r\n1\r\nudp\r\n", kUdpWindow},
        SettingsCase{"LfAndNoFinalBreak", "100\n50\n800\n1\nudp", kUdpWindow},
        SettingsCase{"CrOnly", "100\r50\r800\r1\rudp\r", kUdpWindow},
        SettingsCase{"MixedBreaksAndLinesAfterTheFifth", "100\r50\n800\r\n1\nudp\r\nanything\r\n", kUdpWindow},
        SettingsCase{"PageTwoIsAValidLine", "100\r\n50\r\n800\r\n2\r\nudp\r\n", Settings{100, 50, 800, 2, "udp"}},
        SettingsCase{"LetterInLineFour", "100\r\n50\r\n800\r\nA\r\nudp\r\n", std::nullopt, 4},
        SettingsCase{"TrailingBlankInLineThree", "100\r\n50\r\n800 \r\n1\r\nudp\r\n", std::nullopt, 3},
        SettingsCase{"FourLinesOnly", "100\r\n50\r\n800\r\n1\r\n", std::nullopt, 5},
        SettingsCase{"EmptyLineOne", "\r\n50\r\n800\r\n1\r\nudp\r\n", std::nullopt, 1},
        SettingsCase{"EmptyFile", "", std::nullopt, 1},
        SettingsCase{"UdpWithTrailingBlanks", "100\r\n50\r\n800\r\n1\r\nudp   \r\n", kUdpWindow},
        SettingsCase{"UdpWithTrailingTab", "100\r\n50\r\n800\r\n1\r\nudp\t\r\n", kUdpWindow},
        SettingsCase{"TrailingControlCodes", "100\r\n50\r\n800\r\n1\r\nudp\x01\x1f \r\n", kUdpWindow},
        SettingsCase{"CapitalsKept", "100\r\n50\r\n800\r\n1\r\nUDP\r\n", Settings{100, 50, 800, 1, "UDP"}},
        SettingsCase{"LeadingBlankKept", "100\r\n50\r\n800\r\n1\r\n udp\r\n", Settings{100, 50, 800, 1, " udp"}},
        SettingsCase{"EmptyTransport", "100\r\n50\r\n800\r\n1\r\n\r\n", Settings{100, 50, 800, 1, ""}},
        SettingsCase{"NegativeLeftAndTop", "-100\r\n-50\r\n800\r\n1\r\ntcp\r\n", Settings{-100, -50, 800, 1, "tcp"}},
        SettingsCase{"Hexadecimal", "$1F\r\n0x1F\r\n$400\r\n1\r\ntcp\r\n", Settings{31, 31, 1024, 1, "tcp"}},
        SettingsCase{"NulEndsTheTextInLineFive", "100\r\n50\r\n800\r\n1\r\nudp\0tcp\r\n"s, kUdpWindow},
        SettingsCase{"NulEndsTheTextBeforeLineFive", "100\r\n50\r\n800\r\n1\0\r\nudp\r\n"s, std::nullopt, 5},
        // As an editor on Windows may save it.
        SettingsCase{"ByteOrderMark", "\xEF\xBB\xBF" "100\r\n50\r\n800\r\n1\r\nudp\r\n", kUdpWindow},
        SettingsCase{"ByteOrderMarkTwice", "\xEF\xBB\xBF\xEF\xBB\xBF" "100\r\n50\r\n800\r\n1\r\nudp\r\n",
                     std::nullopt, 1},
        SettingsCase{"ByteOrderMarkInLineTwo", "100\r\n\xEF\xBB\xBF" "50\r\n800\r\n1\r\nudp\r\n", std::nullopt, 2},
        SettingsCase{"LongestLineFive", "100\r\n50\r\n800\r\n1\r\n" + std::string(256, 'u') + "\r\n",
                     Settings{100, 50, 800, 1, std::string(256, 'u')}},
        SettingsCase{"LineFiveTooLong", "100\r\n50\r\n800\r\n1\r\n" + std::string(257, 'u') + "\r\n",
                     std::nullopt, 5},
        SettingsCase{"LeadingZerosPastTheLongestLine", "100\r\n" + std::string(300, '0') + "50\r\n800\r\n1\r\nudp\r\n",
                     std::nullopt, 2}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// Unlike the table above, this one pins down the exact words along with the line.
struct DamageCase {
  // Holds bytes of any kind, a NUL included.
  std::string text;
  // The line comes first, then the reason; both must match.
  SettingsDamage expected;
};

// What the user is told about a file that is not a settings file.
TEST(SettingsText, SaysWhyTheTextIsNotASettingsFile) {
  const DamageCase cases[] = {
      {"", {1, "the file is empty"}},
      {"100\r\n50\r\n", {3, "the file ends before this line; five lines are needed"}},
      {"100\r\n50\r\n200 \r\n1\r\ntcp\r\n", {3, "\"200 \" has a blank or a control character after the number"}},
      {"100\r\n50\r\n200\t\r\n1\r\ntcp\r\n", {3, "\"200\\x09\" has a blank or a control character after the number"}},
      {"100\r\n50\r\n200.5\r\n1\r\ntcp\r\n", {3, "\"200.5\" is not a whole number"}},
      {"100\r\n\r\n800\r\n1\r\ntcp\r\n", {2, "empty, where a whole number is needed"}},
      {"100\r\n50\r\n800\r\n2147483648\r\ntcp\r\n", {4, "\"2147483648\" is out of range for a 32-bit whole number"}},
      {"100\r\n50\r\n800\r\n99999999999999999999\r\ntcp\r\n",
       {4, "\"99999999999999999999\" is out of range for a 32-bit whole number"}},
      // Binary: bytes a terminal would act on are shown as codes.
      {"\x89PNG\x1b[2J\r\n"s, {1, "\"\\x89PNG\\x1B[2J\" is not a whole number"}},
      {"100\0\r\n"s, {2, "a NUL character ends the text before this line"}},
      {std::string(50, '7') + "x\r\n", {1, "\"" + std::string(40, '7') + "\"... is not a whole number"}},
      {std::string(1000, '7'), {1, "longer than the 256 bytes a settings line may hold"}},
  };
  // All rows share one test, so the text is printed on failure to tell them apart.
  for (const DamageCase& c : cases) {
    const std::variant<Settings, SettingsDamage> parsed = ParseSettings(c.text);
    // Ends the whole test at a row that parses, as the std::get below would throw on it.
    ASSERT_TRUE(std::holds_alternative<SettingsDamage>(parsed)) << c.text;
    EXPECT_EQ(std::get<SettingsDamage>(parsed), c.expected) << std::get<SettingsDamage>(parsed).reason;
  }
}

// An empty `value` means that the line must be refused.
struct IntegerCase {
  const char* line;
  std::optional<std::int32_t> value;
};

// The accepted order is blanks, one sign, one prefix, digits, and nothing after them. So "-$10" is
// minus hexadecimal 10, that is -16, while "$-1" and "- 5" are refused. A tab is no leading blank,
// and "0X" is no prefix.
TEST(SettingsInteger, AcceptsBlanksSignAndHexadecimalPrefixesOnly) {
  // The smallest value is written as -2147483647 - 1 because 2147483648 does not fit an int. The
  // range is checked with the sign applied: "-0x80000000" is that smallest value, but "$80000000"
  // is one too large and does not wrap round to a negative number.
  const IntegerCase cases[] = {
      {"0", 0},           {"  42", 42},       {"+7", 7},          {"-7", -7},
      {"00012", 12},      {"$ff", 255},       {"$FF", 255},       {"0x1f", 31},
      {"-$10", -16},      {" +0x10", 16},     {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},       {"$7FFFFFFF", 2147483647},
      {"-0x80000000", -2147483647 - 1},
      {"2147483648", std::nullopt},           {"$80000000", std::nullopt},
      {"-2147483649", std::nullopt},          {"99999999999999999999", std::nullopt},
      {"", std::nullopt}, {" ", std::nullopt}, {"12 ", std::nullopt}, {"\t12", std::nullopt},
      {"1 2", std::nullopt}, {"+", std::nullopt}, {"- 5", std::nullopt}, {"--5", std::nullopt},
      {"+-5", std::nullopt}, {"$", std::nullopt}, {"0x", std::nullopt}, {"$-1", std::nullopt},
      {"0X1F", std::nullopt}, {"$0x1F", std::nullopt}, {"1F", std::nullopt}, {"0x1G", std::nullopt},
      {"1.0", std::nullopt}, {"1e3", std::nullopt}, {"x1F", std::nullopt}};
  for (const IntegerCase& c : cases) EXPECT_EQ(ParseSettingsInteger(c.line), c.value) << '"' << c.line << '"';
}

// The last line gets its break too, and the transport's capitals and leading blank go out
// unchanged. The first text is the same one the "CrLf" row parses, so what is written can be read
// back.
TEST(SettingsFormat, WritesFiveCrLfLinesAndTheTransportAsHeld) {
  EXPECT_EQ(FormatSettings(kUdpWindow), "100\r\n50\r\n800\r\n1\r\nudp\r\n");
  EXPECT_EQ(FormatSettings({-2147483647 - 1, -5, 0, 1, "UDP"}), "-2147483648\r\n-5\r\n0\r\n1\r\nUDP\r\n");
  EXPECT_EQ(FormatSettings({0, 0, 1024, 1, " udp"}), "0\r\n0\r\n1024\r\n1\r\n udp\r\n");
}

// Gives each test an empty directory and a path for config.txt in it. The file itself does not
// exist until the test makes it.
class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs going on at the same time apart, and the test's name does so for
    // tests within one run.
    directory_ = std::filesystem::temp_directory_path() /
                 ("mfi-settings-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before its TearDown may have left files under the same name, and the tests
    // that count files would then fail.
    std::filesystem::remove_all(directory_);
    // Makes parent directories as well: the name of a parameterized test holds a slash, which
    // gives two levels.
    std::filesystem::create_directories(directory_);
    path_ = (directory_ / kSettingsFileName).string();
  }
  // Runs after a failed ASSERT too. remove_all deletes links themselves and does not follow them,
  // so a link to /dev/zero is no trouble.
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // Replaces what the file held. Binary mode keeps CR and LF as given, and the temporary stream
  // closes at the end of the statement, so the bytes are there for the next call.
  void writeFile(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
  // Goes through links, as any opening does. A file that is missing reads as an empty string, so
  // compare with text that is not empty.
  std::string readFile() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Everything in the directory but config.txt: a save leaves nothing behind.
  int strayFiles() const {
    // Links, pipes and directories count as well; the iterator itself leaves out "." and "..".
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      if (entry.path().filename() != kSettingsFileName) ++count;
    }
    return count;
  }

  std::filesystem::path directory_;
  // Held as a string because the functions under test take one and error texts are built from it.
  std::string path_;
  // The real calls. Tests that count or break calls pass an object of their own instead.
  FileOperations files_;
};

// One row of the reading table: how to lay out the path, and the three parts of the answer
// expected from it.
struct ReadingCase {
  const char* name;
  // Makes config.txt in the test's directory, or not.
  void (*arrange)(const std::string& path);
  // Empty whenever nothing usable was read, whether the file is missing, damaged or no file at
  // all.
  std::optional<Settings> settings;
  // Words the problem told to the user holds; nothing told when empty.
  const char* problem;
  // True only where text was read and found not to be settings. A directory, a pipe or a link in a
  // circle gives a problem but no damage.
  bool damaged;
};

void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.name; }

// The rows' lambdas capture nothing, so that they convert to function pointers, and thus cannot
// call the fixture's writeFile.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one in SettingsFile.
class SettingsFileReading : public SettingsFile, public testing::WithParamInterface<ReadingCase> {};

// The row lays out the path first, as SetUp leaves nothing there.
TEST_P(SettingsFileReading, FallsBackAndTellsWhyUnlessTheFileIsMissing) {
  GetParam().arrange(path_);
  const SettingsReading reading = ReadSettingsFile(path_, files_);
  EXPECT_EQ(reading.settings, GetParam().settings);
  EXPECT_EQ(reading.damaged, GetParam().damaged);
  // An empty text is found in every string, so a search would pass whatever was told. "Nothing
  // told" therefore needs a comparison of its own.
  if (*GetParam().problem == '\0') {
    EXPECT_EQ(reading.problem, "");
  } else {
    // The path and the row's words are looked for separately, since the path changes from run to
    // run and cannot stand in the table.
    EXPECT_NE(reading.problem.find("settings file " + path_), std::string::npos) << reading.problem;
    EXPECT_NE(reading.problem.find(GetParam().problem), std::string::npos) << reading.problem;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFileReading,
    testing::Values(
        ReadingCase{"Missing", [](const std::string&) {}, std::nullopt, "", false},
        ReadingCase{"Sound", [](const std::string& p) { WriteBytes(p, "100\r\n50\r\n800\r\n1\r\nudp\r\n"); },
                    kUdpWindow, "", false},
        // The transport word is the window's to judge: the file is sound.
        ReadingCase{"UnknownTransportWord",
                    [](const std::string& p) { WriteBytes(p, "100\r\n50\r\n800\r\n1\r\nquic\r\n"); },
                    Settings{100, 50, 800, 1, "quic"}, "", false},
        ReadingCase{"Empty", [](const std::string& p) { WriteBytes(p, ""); }, std::nullopt, ", line 1: the file is empty",
                    true},
        ReadingCase{"TrailingBlank",
                    [](const std::string& p) { WriteBytes(p, "100\r\n50\r\n200 \r\n1\r\ntcp\r\n"); },
                    std::nullopt, ", line 3: \"200 \" has a blank", true},
        ReadingCase{"Fraction", [](const std::string& p) { WriteBytes(p, "100\r\n50\r\n200.5\r\n1\r\ntcp\r\n"); },
                    std::nullopt, ", line 3: \"200.5\" is not a whole number", true},
        ReadingCase{"Binary", [](const std::string& p) { WriteBytes(p, "\x89PNG\r\n\x1a\n\0\0"s); }, std::nullopt,
                    ", line 1: \"\\x89PNG\" is not a whole number", true},
        ReadingCase{"ByteOrderMark",
                    [](const std::string& p) { WriteBytes(p, "\xEF\xBB\xBF" "100\r\n50\r\n800\r\n1\r\nudp\r\n"); },
                    kUdpWindow, "", false},
        ReadingCase{"OneHugeLine", [](const std::string& p) { WriteBytes(p, std::string(1 << 20, '7')); }, std::nullopt,
                    ", line 1: longer than the 256 bytes", true},
        // Not the user's text: nothing of it is kept.
        ReadingCase{"Directory", [](const std::string& p) { std::filesystem::create_directory(p); }, std::nullopt,
                    "cannot be read: it is not a file", false},
        // Opening it for reading would wait for a writer, for ever.
        ReadingCase{"Pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, std::nullopt,
                    "cannot be read: it is not a file", false},
        ReadingCase{"LinkToADevice", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
                    std::nullopt, "cannot be read: it is not a file", false},
        ReadingCase{"LinksInACircle", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
                    std::nullopt, "cannot be opened: Too many levels of symbolic links", false}),
    [](const testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

// /dev/zero never ends, so a reader that waited for the end of the file would hang here instead of
// failing.
TEST_F(SettingsFile, ReadsTheFileAndStopsAtAnEndlessOne) {
  writeFile("100\r\n50\r\n800\r\n1\r\nudp\r\n");
  EXPECT_EQ(ReadSettingsFile(path_, files_).settings, kUdpWindow);
  EXPECT_EQ(ReadSettingsFile("/dev/zero", files_).settings, std::nullopt);
}

// The real calls, counting the bytes read.
class CountingFiles : public FileOperations {
 public:
  std::int64_t read(int descriptor, char* data, std::size_t size) override {
    const std::int64_t count = FileOperations::read(descriptor, data, size);
    // A count of 0 marks the end and a negative one an error; adding the latter would make the sum
    // too small.
    if (count > 0) bytesRead += count;
    return count;
  }
  // Public so that a test can set it back to 0 between two files.
  std::int64_t bytesRead = 0;
};

TEST_F(SettingsFile, ReadsNoMoreOfAHugeFileThanFiveLinesCanHold) {
  CountingFiles files;
  // Three shapes of 4 MiB each: one line without end, nothing but line breaks, and four good lines
  // before an endless fifth. A limit on the length of a line alone would not stop the second, nor
  // would one on the first line alone stop the third.
  for (const std::string& huge : {std::string(4 << 20, '7'), std::string(4 << 20, '\r'),
                                  "1\r\n2\r\n3\r\n1\r\n" + std::string(4 << 20, 'u')}) {
    writeFile(huge);
    // One object serves all three rounds, so without this the later ones would be charged for the
    // earlier reads.
    files.bytesRead = 0;
    const SettingsReading reading = ReadSettingsFile(path_, files);
    EXPECT_TRUE(reading.damaged) << reading.problem;
    // A read or two of the reader's chunks, not the file.
    EXPECT_LE(files.bytesRead, 8192) << reading.problem;
  }
}

// As the fixture's readFile, but for any path: kept copies and the targets of links.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The `true` given to WriteSettingsFile asks for the old file to be kept.
TEST_F(SettingsFile, KeepsTheOldFileBesideWhenAsked) {
  // The sixth line is no part of the settings. It shows that the file is kept whole, not just the
  // part the parser looks at.
  const std::string damaged = "100\r\n50\r\n200.5\r\n1\r\nudp\r\nthe user's notes\r\n";
  writeFile(damaged);
  // Asked before the save: afterwards ".bad" is taken and the answer would be another name.
  EXPECT_EQ(DamagedFilePath(path_), path_ + ".bad");
  const SaveResult result = WriteSettingsFile(path_, kUdpWindow, files_, true);
  EXPECT_EQ(result.outcome, SaveOutcome::Saved);
  EXPECT_EQ(result.keptAs, path_ + ".bad");
  EXPECT_EQ(readFile(), "100\r\n50\r\n800\r\n1\r\nudp\r\n");
  EXPECT_EQ(ReadWhole(path_ + ".bad"), damaged);
  // Gone meanwhile: there is nothing to keep, and the save goes on.
  std::filesystem::remove(path_);
  // Nothing is at the path now, so there is nothing to move aside, and that must not count as a
  // failure.
  EXPECT_EQ(WriteSettingsFile(path_, kUdpWindow, files_, true).outcome, SaveOutcome::Saved);
  EXPECT_EQ(readFile(), "100\r\n50\r\n800\r\n1\r\nudp\r\n");
}

// The first kept file is ".bad" without a number; counting starts at ".bad.1" with the second.
TEST_F(SettingsFile, ANewerDamagedFileNeverReplacesAnOlderOne) {
  const std::string names[] = {path_ + ".bad", path_ + ".bad.1", path_ + ".bad.2"};
  for (int i = 0; i < 3; ++i) {
    writeFile("damaged " + std::to_string(i) + "\r\n");
    // The name foretold must be the one the save then uses, which `keptAs` confirms below.
    EXPECT_EQ(DamagedFilePath(path_), names[i]);
    const SaveResult result = WriteSettingsFile(path_, kUdpWindow, files_, true);
    ASSERT_EQ(result.outcome, SaveOutcome::Saved) << result.error;
    EXPECT_EQ(result.keptAs, names[i]);
  }
  // Read only after the last save, since a later save is what could have overwritten an earlier
  // copy.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadWhole(names[i]), "damaged " + std::to_string(i) + "\r\n");
  // Even a link lying where the next one would go is passed over, not written through.
  const std::string elsewhere = (directory_ / "elsewhere").string();
  // The link's target does not exist, so a check that follows links would take the name for free.
  // The save must go on to ".bad.4".
  std::filesystem::create_symlink(elsewhere, path_ + ".bad.3");
  writeFile("damaged 3\r\n");
  EXPECT_EQ(WriteSettingsFile(path_, kUdpWindow, files_, true).keptAs, path_ + ".bad.4");
  // Had anything been written through the link, this file would now exist.
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
  EXPECT_EQ(ReadWhole(path_ + ".bad.4"), "damaged 3\r\n");
}

// With no name left, the save is given up as a whole: the damaged file stays where it is and the
// new settings are not written.
TEST_F(SettingsFile, ADamagedFileIsNotLostWhenEveryNameForItIsTaken) {
  std::ofstream(path_ + ".bad") << "oldest";
  // Together with the plain ".bad" this takes every name up to the limit. Each file holds its own
  // number, so an overwritten one would show.
  for (int i = 1; i < kMostKeptDamagedFiles; ++i) std::ofstream(path_ + ".bad." + std::to_string(i)) << i;
  writeFile("damaged\r\n");
  EXPECT_EQ(DamagedFilePath(path_), std::nullopt);
  const SaveResult result = WriteSettingsFile(path_, kUdpWindow, files_, true);
  EXPECT_EQ(result.outcome, SaveOutcome::NotCommitted);
  // The error names the last name tried.
  EXPECT_EQ(result.error, "Could not keep " + path_ + " as " + path_ + ".bad.99: File exists");
  EXPECT_EQ(readFile(), "damaged\r\n");
  EXPECT_EQ(ReadWhole(path_ + ".bad"), "oldest");
  EXPECT_EQ(ReadWhole(path_ + ".bad.99"), "99");
}

// Someone who may write into the folder lays a link where a save would
// once have put its temporary file.
TEST_F(SettingsFile, ALinkLaidBesideTheFileIsNeverWrittenThrough) {
  const std::string victim = (directory_ / "victim").string();
  // Any write through the link would change this text.
  std::ofstream(victim) << "precious";
  std::filesystem::create_symlink(victim, path_ + ".new");
  writeFile("7\r\n8\r\n900\r\n1\r\ntcp\r\n");
  // The name beside the file being taken must not stop the save either.
  ASSERT_EQ(WriteSettingsFile(path_, kUdpWindow, files_).outcome, SaveOutcome::Saved);
  EXPECT_EQ(ReadWhole(victim), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(path_));
  EXPECT_EQ(readFile(), "100\r\n50\r\n800\r\n1\r\nudp\r\n");
  // The new file is made only where nothing has the name, a link included.
  errno = 0;
  // Calls the creation step directly. errno is cleared just before, so the EEXIST seen below comes
  // from this call.
  EXPECT_EQ(files_.createNew((path_ + ".new").c_str()), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadWhole(victim), "precious");
}

// A settings file kept elsewhere (a folder of the user's own files, say) and
// linked to stays linked: the file it leads to is the one replaced.
TEST_F(SettingsFile, ALinkedSettingsFileStaysALinkToTheFileSaved) {
  const std::filesystem::path kept = directory_ / "dotfiles";
  std::filesystem::create_directory(kept);
  std::ofstream(kept / "mfi.txt", std::ios::binary) << "100\r\n50\r\n200.5\r\n1\r\nudp\r\n";
  // Both targets are relative and count from the directory the link lies in, not from the working
  // directory. The chain is config.txt, link-two, dotfiles/mfi.txt.
  std::filesystem::create_symlink("link-two", path_);
  std::filesystem::create_symlink("dotfiles/mfi.txt", directory_ / "link-two");
  EXPECT_EQ(SavedFilePath(path_), (kept / "mfi.txt").string());
  // The kept copy goes beside the real file at the end of the chain, not beside the link.
  EXPECT_EQ(DamagedFilePath(path_), (kept / "mfi.txt.bad").string());

  const SaveResult result = WriteSettingsFile(path_, kUdpWindow, files_, true);
  ASSERT_EQ(result.outcome, SaveOutcome::Saved) << result.error;
  // Renaming the new file onto the path itself would have put a plain file in the link's place.
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_TRUE(std::filesystem::is_symlink(directory_ / "link-two"));
  EXPECT_EQ(readFile(), "100\r\n50\r\n800\r\n1\r\nudp\r\n");
  EXPECT_EQ(result.keptAs, (kept / "mfi.txt.bad").string());
  EXPECT_EQ(ReadWhole(result.keptAs), "100\r\n50\r\n200.5\r\n1\r\nudp\r\n");
  // Just mfi.txt and mfi.txt.bad. strayFiles looks in the outer directory and would count the
  // second link and the folder there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kept), std::filesystem::directory_iterator()), 2);
}

TEST_F(SettingsFile, LinksInACircleAreNotSaved) {
  // The target is the link's own name, so following it never ends.
  std::filesystem::create_symlink(kSettingsFileName, path_);
  // There is no file at the end, hence no path to save to; the save below must report this instead
  // of replacing the link.
  EXPECT_EQ(SavedFilePath(path_), std::nullopt);
  const SaveResult result = WriteSettingsFile(path_, kUdpWindow, files_);
  EXPECT_EQ(result.outcome, SaveOutcome::NotCommitted);
  EXPECT_EQ(result.error, "Could not save " + path_ + ": Too many levels of symbolic links");
}

TEST_F(SettingsFile, WhatIsNotAFileIsNeitherReplacedNorKept) {
  const std::string pipe = path_ + ".pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string directory = path_ + ".directory";
  std::filesystem::create_directory(directory);
  // Keeping is asked for here, because moving the pipe or directory aside would be one way to lose
  // it. The missing ".bad" shows that the refusal comes first.
  for (const std::string& notAFile : {pipe, directory}) {
    const SaveResult result = WriteSettingsFile(notAFile, kUdpWindow, files_, true);
    EXPECT_EQ(result.outcome, SaveOutcome::NotCommitted) << notAFile;
    EXPECT_EQ(result.error, "Could not save " + notAFile + ": it is not a file");
    EXPECT_FALSE(std::filesystem::exists(notAFile + ".bad")) << notAFile;
  }
  // The error alone would not show that both are still in their places.
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_TRUE(std::filesystem::is_directory(directory));
}

TEST_F(SettingsFile, SavesTheFiveLinesInPlaceOfTheOldFile) {
  // Longer than the new text, so writing over it without cutting it would leave a tail behind.
  writeFile("1\r\n2\r\n3\r\n1\r\ntcp\r\nlonger old text\r\n");
  FileOperations files;
  const SaveResult result = WriteSettingsFile(path_, {100, 50, 800, 1, "UDP"}, files);
  EXPECT_EQ(result.outcome, SaveOutcome::Saved);
  EXPECT_EQ(readFile(), "100\r\n50\r\n800\r\n1\r\nUDP\r\n");
  // Whatever the save wrote to on the way must be gone, or have become config.txt.
  EXPECT_EQ(strayFiles(), 0);
}

// The real calls, except that chosen ones fail as a full disk would.
class FailingFiles : public FileOperations {
 public:
  // How many calls of createNew fail, counted from the first; later ones go through.
  int failedCreates = 0;
  bool shortWriteThenFail = false;
  bool failSync = false;
  bool failClose = false;
  bool failRename = false;
  // Breaks only the step that keeps the old file, which the other flags leave alone.
  bool failMoveAside = false;
  // Counts the failed attempts too, so a test can tell how often the save tried.
  int creates = 0;

  int createNew(const char* path) override {
    // Counted before it is compared: with `failedCreates` at 1, the first call fails and the
    // second is real.
    if (++creates <= failedCreates) return fail(ENOSPC);
    return FileOperations::createNew(path);
  }
  // The first call writes at most 7 bytes, "100\r\n50" of the usual text, and the next one fails.
  // The saver must carry on after a short count to meet the error, and then has a partly written
  // file to clear away.
  std::int64_t write(int descriptor, const char* data, std::size_t size) override {
    if (!shortWriteThenFail) return FileOperations::write(descriptor, data, size);
    if (wroteShort_) return fail(ENOSPC);
    wroteShort_ = true;
    return FileOperations::write(descriptor, data, std::min<std::size_t>(size, 7));
  }
  int sync(int descriptor) override { return failSync ? fail(EIO) : FileOperations::sync(descriptor); }
  int close(int descriptor) override {
    // The descriptor is really closed even when a failure is reported, so the test does not leak
    // it.
    const int result = FileOperations::close(descriptor);
    return failClose ? fail(ENOSPC) : result;
  }
  int rename(const char* from, const char* to) override {
    return failRename ? fail(EACCES) : FileOperations::rename(from, to);
  }
  int moveAside(const char* from, const char* to) override {
    return failMoveAside ? fail(EACCES) : FileOperations::moveAside(from, to);
  }

 private:
  // Fails as a system call does: the cause in errno and -1 returned.
  static int fail(int error) {
    errno = error;
    return -1;
  }
  // Not reset anywhere, so each test needs an object of its own.
  bool wroteShort_ = false;
};

struct FailureCase {
  const char* name;
  // Sets the flags of a fresh FailingFiles before the save.
  void (*arrange)(FailingFiles&);
  SaveOutcome outcome;
  // The system's words for the errno value, expected right after "Could not save" and the path.
  const char* errorText;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class SettingsFileFailure : public SettingsFile, public testing::WithParamInterface<FailureCase> {};

TEST_P(SettingsFileFailure, LeavesThePreviousFileByteForByte) {
  // Differs from the settings being saved, so a save that went through in spite of the error would
  // show.
  const std::string previous = "7\r\n8\r\n900\r\n1\r\ntcp\r\n";
  writeFile(previous);
  FailingFiles files;
  GetParam().arrange(files);
  const SaveResult result = WriteSettingsFile(path_, {100, 50, 800, 1, "udp"}, files);
  EXPECT_EQ(result.outcome, GetParam().outcome);
  EXPECT_NE(result.error.find("Could not save " + path_ + ": " + GetParam().errorText), std::string::npos)
      << result.error;
  EXPECT_EQ(readFile(), previous);
  EXPECT_EQ(strayFiles(), 0);
}

// The outcome tells how far the save came: no new file, a new file not filled, or a full one not
// put in place. Flushing, closing and renaming all count as the last. Creating must fail twice,
// because a single failure is tried again.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFileFailure,
    testing::Values(
        FailureCase{"CreateFailsTwice", [](FailingFiles& f) { f.failedCreates = 2; }, SaveOutcome::NotCreated,
                    "No space left on device"},
        FailureCase{"WriteFailsPartWay", [](FailingFiles& f) { f.shortWriteThenFail = true; },
                    SaveOutcome::NotWritten, "No space left on device"},
        FailureCase{"FlushFails", [](FailingFiles& f) { f.failSync = true; }, SaveOutcome::NotCommitted,
                    "Input/output error"},
        FailureCase{"CloseFails", [](FailingFiles& f) { f.failClose = true; }, SaveOutcome::NotCommitted,
                    "No space left on device"},
        FailureCase{"RenameFails", [](FailingFiles& f) { f.failRename = true; }, SaveOutcome::NotCommitted,
                    "Permission denied"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, AnOldFileThatCannotBeKeptIsNotOverwritten) {
  const std::string damaged = "100\r\n50\r\n200.5\r\n1\r\nudp\r\n";
  writeFile(damaged);
  FailingFiles files;
  files.failMoveAside = true;
  const SaveResult result = WriteSettingsFile(path_, kUdpWindow, files, true);
  EXPECT_EQ(result.outcome, SaveOutcome::NotCommitted);
  // Says "keep", not "save": the user learns that it was the old file that stood in the way.
  EXPECT_EQ(result.error, "Could not keep " + path_ + " as " + path_ + ".bad: Permission denied");
  EXPECT_EQ(readFile(), damaged);
  EXPECT_EQ(strayFiles(), 0);
}

TEST_F(SettingsFile, CreateIsTriedOnceMore) {
  writeFile("7\r\n8\r\n900\r\n1\r\ntcp\r\n");
  FailingFiles files;
  files.failedCreates = 1;
  EXPECT_EQ(WriteSettingsFile(path_, kUdpWindow, files).outcome, SaveOutcome::Saved);
  // One failure and one success; a third call would mean a retry too many.
  EXPECT_EQ(files.creates, 2);
  EXPECT_EQ(readFile(), "100\r\n50\r\n800\r\n1\r\nudp\r\n");
}

}  // namespace
}  // namespace mfi
