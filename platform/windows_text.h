#pragma once
// Windows speaks UTF-16; the display's texts are UTF-8. Windows builds only.

#include <string>
#include <string_view>

namespace mfi {

// Invalid sequences become U+FFFD, as Windows converts them.
std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);

// What Windows says of an error code, in the user's language, without the
// full stop and line break it ends with; empty when it has nothing to say.
std::string WindowsSystemText(unsigned long code);

}  // namespace mfi
