#include "windowless/windows_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "platform/windows_text.h"
#endif

namespace mfi {
namespace {

const struct {
  const char* argument;
  const char* quoted;
} kQuotingCases[] = {
    {"--no-first-run", "--no-first-run"},
    {"", "\"\""},
    {"--user-data-dir=C:\\Users\\a b\\Zelvar MFI\\browser", "\"--user-data-dir=C:\\Users\\a b\\Zelvar MFI\\browser\""},
    // Backslashes are literal where no quote follows them.
    {"C:\\folder\\", "C:\\folder\\"},
    {"a\\b", "a\\b"},
    // In quotes, the closing quote follows them: doubled.
    {"C:\\my folder\\", "\"C:\\my folder\\\\\""},
    {"C:\\my folder\\\\", "\"C:\\my folder\\\\\\\\\""},
    {"say \"hi\"", "\"say \\\"hi\\\"\""},
    {"\"", "\"\\\"\""},
    // Two backslashes before a quote: four, then the quote's own.
    {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
    {"tab\there", "\"tab\there\""},
    {"line\nbreak", "\"line\nbreak\""},
    {"Зелвар МФИ", "\"Зелвар МФИ\""},
    {"%PATH%&calc|more^", "%PATH%&calc|more^"},
};

TEST(WindowsCommandLine, QuotesEachArgumentSoThatItSplitsBackUnchanged) {
  for (const auto& c : kQuotingCases) EXPECT_EQ(QuotedWindowsArgument(c.argument), c.quoted) << c.argument;
}

TEST(WindowsCommandLine, PutsTheProgramInQuotesAndRefusesOneWithAQuote) {
  EXPECT_EQ(WindowsCommandLine("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", {"--kiosk", "", "a b"}),
            "\"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe\" --kiosk \"\" \"a b\"");
  EXPECT_EQ(WindowsCommandLine("C:\\x.exe", {}), "\"C:\\x.exe\"");
  EXPECT_EQ(WindowsCommandLine("C:\\a\" --kiosk \"b.exe", {}), std::nullopt);
}

#ifdef _WIN32
// Windows's own parser of command lines, from shell32, taken at run time so
// that the library needs no link to it.
using SplitCommandLine = LPWSTR*(WINAPI*)(LPCWSTR, int*);

TEST(WindowsCommandLine, WindowsSplitsTheLineBackIntoTheArguments) {
  HMODULE shell = LoadLibraryW(L"shell32.dll");
  ASSERT_NE(shell, nullptr);
  const auto split = reinterpret_cast<SplitCommandLine>(
      // Through the type of no function in particular, as GCC asks.
      reinterpret_cast<void (*)()>(GetProcAddress(shell, "CommandLineToArgvW")));
  ASSERT_NE(split, nullptr);
  std::vector<std::string> arguments;
  for (const auto& c : kQuotingCases) arguments.emplace_back(c.argument);
  const std::string program = "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe";
  const std::optional<std::string> line = WindowsCommandLine(program, arguments);
  ASSERT_TRUE(line);
  int count = 0;
  LPWSTR* words = split(WideText(*line).c_str(), &count);
  ASSERT_NE(words, nullptr);
  std::vector<std::string> splitBack;
  for (int i = 0; i < count; ++i) splitBack.push_back(Utf8Text(words[i]));
  LocalFree(words);
  FreeLibrary(shell);
  arguments.insert(arguments.begin(), program);
  EXPECT_EQ(splitBack, arguments);
}
#endif

}  // namespace
}  // namespace mfi
