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
constexpr int kMaxKeptDigits = 19;  // what a 64-bit mantissa holds
constexpr std::int64_t kExponentCap = 100'000;  // far beyond any double; keeps the sum from overflowing

// One value of a line as written: [+-] digits with at most one point ("," is a
// point) [E|e [+-] digits]. A lone point reads as 0 and an exponent without
// digits as no exponent.
struct WrittenValue {
  std::string_view text;
  bool negative = false;
  std::uint64_t digits = 0;          // the first significant digits, while they fit
  int keptDigits = 0;
  int keptFractionDigits = 0;
  int integerSignificantDigits = 0;  // left of the point, kept or not
  int leadingFractionZeros = 0;      // right after the point, before any significant digit
  bool allDigitsKept = true;
  std::int64_t exponent = 0;         // capped at kExponentCap in magnitude
};

// Reads one value up to the blank that ends it. Returns false where the parse
// must stop: a character that cannot be part of a value, a "$", or the end
// of the text before the blank.
bool scanValue(const char*& p, const char* end, WrittenValue& value) {
  const char* const start = p;
  if (*p == '+' || *p == '-') {
    value.negative = *p == '-';
    ++p;
  }
  bool point = false;
  bool mantissa = false;
  for (; p != end; ++p) {
    const auto digit = static_cast<unsigned>(*p - '0');
    if (digit < 10) {
      mantissa = true;
      if (value.keptDigits == 0 && digit == 0) {
        if (point) ++value.leadingFractionZeros;
        continue;
      }
      if (!point) ++value.integerSignificantDigits;
      if (value.keptDigits < kMaxKeptDigits) {
        value.digits = value.digits * 10 + digit;
        ++value.keptDigits;
        if (point) ++value.keptFractionDigits;
      } else {
        value.allDigitsKept = false;
      }
    } else if (*p == '.' || *p == ',') {
      if (point) return false;
      point = mantissa = true;
    } else {
      break;
    }
  }
  if (!mantissa) return false;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) {
      negativeExponent = *p == '-';
      ++p;
    }
    for (; p != end; ++p) {
      const auto digit = static_cast<unsigned>(*p - '0');
      if (digit >= 10) break;
      if (value.exponent < kExponentCap) value.exponent = value.exponent * 10 + digit;
    }
    if (negativeExponent) value.exponent = -value.exponent;
  }
  if (p == end || *p != ' ') return false;
  value.text = std::string_view(start, static_cast<std::size_t>(p - start));
  return true;
}

// The value as a double; none when it overflows. Values too small for a double read as zero.
std::optional<double> toDouble(const WrittenValue& value) {
  const std::int64_t scale = value.exponent - value.keptFractionDigits -
                             (value.keptDigits > 0 ? value.leadingFractionZeros : 0);
  if (value.allDigitsKept && value.digits < kExactMantissaLimit && scale >= -22 && scale <= 22) {
    double result = static_cast<double>(value.digits);
    result = scale >= 0 ? result * kExactPowersOfTen[static_cast<std::size_t>(scale)]
                        : result / kExactPowersOfTen[static_cast<std::size_t>(-scale)];
    return value.negative ? -result : result;
  }
  if (value.keptDigits == 0) return value.negative ? -0.0 : 0.0;
  // The decimal position of the first significant digit tells overflow from underflow.
  const std::int64_t magnitude = value.exponent + (value.integerSignificantDigits > 0
                                                       ? value.integerSignificantDigits
                                                       : -value.leadingFractionZeros);
  if (magnitude > 309) return std::nullopt;
  if (magnitude < -324) return value.negative ? -0.0 : 0.0;

  // Rare long or extreme values: a normalised copy for std::from_chars.
  std::string text;
  text.reserve(value.text.size() + 8);
  for (const char c : value.text) {
    if (c == 'E' || c == 'e') break;
    if (c != '+' && c != '-') text.push_back(c == ',' ? '.' : c);
  }
  text.push_back('e');
  text += std::to_string(value.exponent);
  double result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (error == std::errc::result_out_of_range) {
    if (magnitude > 0) return std::nullopt;
    result = 0;
  } else if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value.negative ? -result : result;
}

}  // namespace

void Parse(std::string_view text, FlightState& state) {
  // The parse stores its slots after every character it gets past; it gets
  // past none when the text is empty or begins with a blank or "$".
  if (text.empty() || text.front() == ' ' || text.front() == '$') return;

  std::array<double, FlightState::kFieldCount> slots;
  for (int k = 1; k <= FlightState::kFieldCount; ++k) slots[static_cast<std::size_t>(k - 1)] = state.field(k);

  const char* p = text.data();
  const char* const end = p + text.size();
  for (int nextSlot = 1; p != end; ++nextSlot) {
    WrittenValue written;
    if (!scanValue(p, end, written)) break;
    const std::optional<double> value = toDouble(written);
    if (!value || nextSlot > kMaxTelemetryValues) break;
    if (nextSlot <= FlightState::kFieldCount) slots[static_cast<std::size_t>(nextSlot - 1)] = *value;
    ++p;  // the blank
  }

  for (int k = 1; k <= FlightState::kFieldCount; ++k) state.field(k) = slots[static_cast<std::size_t>(k - 1)];
  if (state.Bank > kRadarBankLimit || state.Bank < -kRadarBankLimit || state.RadarAltitude > kRadarAltitudeLimit) {
    state.RadarAltitude = 0;
  }
}

}  // namespace mfi
