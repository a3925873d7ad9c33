#pragma once
// A number written as the whole of a text, read under the "C" rules of
// std::from_chars: the command lines' options and the mappings' fields.

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace mfi {

// Nothing when the text is not one number of the type, or only begins with one.
template <typename Number>
std::optional<Number> NumberFromText(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace mfi
