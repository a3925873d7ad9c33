/*
 * Converts between UTF-8 and UTF-16 with a measuring call followed by a converting call, and
 * builds the text of system error codes on top of that.
 */
#include "platform/windows_text.h"

#include <windows.h>

#include <climits>

namespace mfi {

std::wstring WideText(std::string_view utf8) {
  // The Windows call takes an int length and treats zero as an error.
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int length = static_cast<int>(utf8.size());
  // An explicit length means no terminating zero is counted: the two bytes of "é" give a
  // wideLength of 1.
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  if (wideLength <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wideLength);
  return wide;
}

std::string Utf8Text(std::wstring_view wide) {
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int length = static_cast<int>(wide.size());
  const int utf8Length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (utf8Length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), utf8Length, nullptr, nullptr);
  return utf8;
}

std::string WindowsSystemText(unsigned long code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER, Windows stores the address of its own buffer in `text`, hence the cast.
  // IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are passed.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
  // Freed only after the copy above; LocalFree accepts the null left by a failure.
  LocalFree(text);
  // Windows ends its messages with a full stop and a line break.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.')) {
    message.pop_back();
  }
  return Utf8Text(message);
}

}  // namespace mfi
