#pragma once
// The telemetry parse written as literally as it is described, character by
// character, storing every slot after every character. Slow on purpose: the
// fuzzer compares the real parser with it.

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "telemetry/flight_state.h"

namespace mfi::literal {

inline std::optional<double> readNumber(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string mantissa;
  int points = 0;
  while (i < n && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) {
    points += text[i] == '.';
    mantissa += text[i++];
  }
  if (mantissa.empty() || points > 1) return std::nullopt;
  std::string exponent;
  if (i < n) {
    if (text[i] != 'E' && text[i] != 'e') return std::nullopt;
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    std::string digits;
    while (i < n && text[i] >= '0' && text[i] <= '9') digits += text[i++];
    if (i != n) return std::nullopt;
    exponent = digits.empty() ? "" : exponent + digits;
  }
  if (mantissa == ".") mantissa = "0";
  std::string normal = mantissa + (exponent.empty() ? "" : "e" + exponent);
  double value = 0;
  const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (end != normal.data() + normal.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Out of range either way: huge is not a number, tiny reads as zero.
    // (The fuzzer runs in the C locale, where sscanf reads "." as the point.)
    long double approx = 0;
    std::sscanf(normal.c_str(), "%Lg", &approx);
    if (approx > 1) return std::nullopt;
    value = 0;
  } else if (error != std::errc{}) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// Also says whether the line parsed whole: it reached "$" with at least one
// value read and no value text left unread before it.
inline bool Parse(std::string_view t, FlightState& state) {
  std::array<double, 41> slots{};
  for (int k = 1; k <= 30; ++k) slots[static_cast<std::size_t>(k)] = state.field(k);
  int v = 1;
  std::size_t i = 0;
  std::string valueText;
  for (;;) {
    if (i >= t.size()) return false;
    if (t[i] == '$') return v > 1 && valueText.empty();
    if (t[i] == ' ') {
      const std::optional<double> number = readNumber(valueText);
      if (!number) return false;
      if (v > 40) return false;
      slots[static_cast<std::size_t>(v)] = *number;
      valueText.clear();
      ++v;
    } else if (t[i] == ',') {
      valueText += '.';
    } else {
      valueText += t[i];
    }
    ++i;
    for (int k = 1; k <= 30; ++k) {
      state.field(k) = slots[static_cast<std::size_t>(k)];
      if (k == 18 && (state.Bank > 65 || state.Bank < -65 || state.RadarAltitude > 1480)) state.RadarAltitude = 0;
    }
  }
}

}  // namespace mfi::literal
