#include "telemetry/telemetry_parser.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace mfi {
namespace {

// Powers of ten that a double holds exactly: with a mantissa below 2^53 one
// multiplication or division by them is correctly rounded.
constexpr std::array<double, 23> kExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactMantissaLimit = std::uint64_t{1} << 53;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isPoint(char c) { return c == '.' || c == ','; }

// Reads one value of a telemetry line: [+-] digits with at most one point
// ("," counts as ".") [E|e [+-] digits]. A lone point reads as 0 and an
// exponent without digits as no exponent. Overflow is not a number.
std::optional<double> readValue(std::string_view token) {
  std::size_t i = 0;
  const std::size_t n = token.size();
  bool negative = false;
  if (i < n && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  std::size_t pointAt = std::string_view::npos;
  std::uint64_t digits = 0;  // the first significant digits, while they fit
  int significantDigits = 0;
  int integerSignificantDigits = 0;  // significant digits left of the point, kept or not
  int fractionDigitsKept = 0;
  int leadingFractionZeros = 0;  // zeros right after the point before any significant digit
  bool exact = true;
  for (; i < n; ++i) {
    const char c = token[i];
    if (isDigit(c)) {
      const bool inFraction = pointAt != std::string_view::npos;
      if (significantDigits == 0 && c == '0') {
        if (inFraction) ++leadingFractionZeros;
        continue;
      }
      if (!inFraction) ++integerSignificantDigits;
      if (significantDigits < 19) {
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        ++significantDigits;
        if (inFraction) ++fractionDigitsKept;
      } else {
        exact = false;
      }
    } else if (isPoint(c)) {
      if (pointAt != std::string_view::npos) return std::nullopt;
      pointAt = i;
    } else {
      break;
    }
  }
  if (i == mantissaStart) return std::nullopt;  // no mantissa at all
  const std::string_view mantissa = token.substr(mantissaStart, i - mantissaStart);

  std::string_view exponentDigits;
  bool exponentNegative = false;
  if (i < n) {
    if (token[i] != 'E' && token[i] != 'e') return std::nullopt;
    ++i;
    if (i < n && (token[i] == '+' || token[i] == '-')) {
      exponentNegative = token[i] == '-';
      ++i;
    }
    const std::size_t start = i;
    while (i < n && isDigit(token[i])) ++i;
    if (i != n) return std::nullopt;
    exponentDigits = token.substr(start, i - start);
  }

  // Fast path: few digits and a small exponent give a correctly rounded result directly.
  if (exact && digits < kExactMantissaLimit && exponentDigits.size() <= 2) {
    int exponent = 0;
    for (const char c : exponentDigits) exponent = exponent * 10 + (c - '0');
    if (exponentNegative) exponent = -exponent;
    const int scale = exponent - fractionDigitsKept - (significantDigits > 0 ? leadingFractionZeros : 0);
    if (scale >= -22 && scale <= 22) {
      double value = static_cast<double>(digits);
      value = scale >= 0 ? value * kExactPowersOfTen[static_cast<std::size_t>(scale)]
                         : value / kExactPowersOfTen[static_cast<std::size_t>(-scale)];
      return negative ? -value : value;
    }
  }

  // General path: a normalised copy for std::from_chars.
  std::string text;
  text.reserve(token.size() + 2);
  if (mantissa == "." || mantissa == ",") {
    text.push_back('0');
  } else {
    for (const char c : mantissa) text += isPoint(c) ? '.' : c;
  }
  if (!exponentDigits.empty()) {
    text.push_back('e');
    if (exponentNegative) text.push_back('-');
    text.append(exponentDigits);
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Too small for a double reads as zero; too large is not a number.
    std::int64_t exponent = 0;
    for (const char c : exponentDigits) {
      exponent = exponent * 10 + (c - '0');
      if (exponent > 1'000'000'000) break;
    }
    if (exponentNegative) exponent = -exponent;
    // Decimal position of the first significant digit decides which.
    const std::int64_t magnitude =
        exponent + (integerSignificantDigits > 0 ? integerSignificantDigits : -leadingFractionZeros);
    if (magnitude > 0) return std::nullopt;
    value = 0;
  } else if (error != std::errc{}) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

void Parse(std::string_view text, FlightState& state) {
  std::array<double, FlightState::kFieldCount> slots;
  for (int k = 1; k <= FlightState::kFieldCount; ++k) slots[static_cast<std::size_t>(k - 1)] = state.field(k);

  int nextSlot = 1;
  std::size_t position = 0;
  std::size_t stoppedAt = text.size();
  while (position < text.size()) {
    const std::size_t end = text.find_first_of(" $", position);
    if (end == std::string_view::npos) break;  // the text ends inside a value: it is lost
    if (text[end] == '$') {
      stoppedAt = end;
      break;
    }
    const std::optional<double> value = readValue(text.substr(position, end - position));
    if (!value || nextSlot > kMaxTelemetryValues) {
      stoppedAt = end;
      break;
    }
    if (nextSlot <= FlightState::kFieldCount) slots[static_cast<std::size_t>(nextSlot - 1)] = *value;
    ++nextSlot;
    position = end + 1;
  }

  // The slots are stored after every character that the parse got past, so
  // the fields change only when it got past at least one.
  if (stoppedAt == 0) return;
  for (int k = 1; k <= FlightState::kFieldCount; ++k) state.field(k) = slots[static_cast<std::size_t>(k - 1)];
  if (state.Bank > kRadarBankLimit || state.Bank < -kRadarBankLimit || state.RadarAltitude > kRadarAltitudeLimit) {
    state.RadarAltitude = 0;
  }
}

}  // namespace mfi
