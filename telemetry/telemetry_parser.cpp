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
constexpr int kMaxExactDigits = 19;  // what a 64-bit mantissa always holds
constexpr std::int64_t kExponentCap = 100'000;  // far beyond any double; keeps the sum from overflowing

bool isDigit(char c) { return static_cast<unsigned>(c - '0') < 10; }
bool isPoint(char c) { return c == '.' || c == ','; }

// One value of a line as written: [+-] digits with at most one point ("," is a
// point) [E|e [+-] digits]. A lone point reads as 0 and an exponent without
// digits as no exponent.
struct WrittenValue {
  std::string_view mantissa;   // digits and the point, without the sign
  bool negative = false;
  std::uint64_t digits = 0;    // every mantissa digit, exact while there are few enough
  int digitCount = 0;
  int fractionDigits = 0;
  std::int64_t exponent = 0;   // capped at kExponentCap in magnitude
};

// Reads one value up to the blank that ends it. Returns false where the parse
// must stop: a character that cannot be part of a value, a "$", or the end
// of the text before the blank.
bool scanValue(const char*& p, const char* end, WrittenValue& value) {
  if (*p == '+' || *p == '-') {
    value.negative = *p == '-';
    ++p;
  }
  const char* const mantissaStart = p;
  // Unsigned arithmetic wraps on long mantissas; those take the exact path below.
  for (; p != end && isDigit(*p); ++p) value.digits = value.digits * 10 + static_cast<unsigned>(*p - '0');
  const auto integerDigits = static_cast<int>(p - mantissaStart);
  bool point = false;
  if (p != end && isPoint(*p)) {
    point = true;
    const char* const fractionStart = ++p;
    for (; p != end && isDigit(*p); ++p) value.digits = value.digits * 10 + static_cast<unsigned>(*p - '0');
    value.fractionDigits = static_cast<int>(p - fractionStart);
    if (p != end && isPoint(*p)) return false;
  }
  value.digitCount = integerDigits + value.fractionDigits;
  if (value.digitCount == 0 && !point) return false;
  value.mantissa = std::string_view(mantissaStart, static_cast<std::size_t>(p - mantissaStart));
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) {
      negativeExponent = *p == '-';
      ++p;
    }
    for (; p != end && isDigit(*p); ++p) {
      if (value.exponent < kExponentCap) value.exponent = value.exponent * 10 + (*p - '0');
    }
    if (negativeExponent) value.exponent = -value.exponent;
  }
  return p != end && *p == ' ';
}

// The digits of the mantissa that count: from the first non-zero one on.
int significantDigits(std::string_view mantissa) {
  int count = 0;
  bool started = false;
  for (const char c : mantissa) {
    if (isPoint(c)) continue;
    started = started || c != '0';
    count += started ? 1 : 0;
  }
  return count;
}

// Decimal position of the first significant digit: 1 for 1.5, 0 for 0.5, -1 for 0.05.
std::int64_t firstDigitPosition(std::string_view mantissa) {
  const std::size_t pointAt = mantissa.find_first_of(".,");
  const std::string_view integer = mantissa.substr(0, pointAt);
  const std::size_t firstInteger = integer.find_first_not_of('0');
  if (firstInteger != std::string_view::npos) return static_cast<std::int64_t>(integer.size() - firstInteger);
  if (pointAt == std::string_view::npos) return 0;
  const std::size_t firstFraction = mantissa.find_first_not_of('0', pointAt + 1);
  return -static_cast<std::int64_t>(firstFraction - pointAt - 1);
}

// The value as a double; none when it overflows. Values too small for a double read as zero.
std::optional<double> toDouble(const WrittenValue& value) {
  const std::int64_t scale = value.exponent - value.fractionDigits;
  if (value.digits < kExactMantissaLimit && scale >= -22 && scale <= 22 &&
      (value.digitCount <= kMaxExactDigits || significantDigits(value.mantissa) <= kMaxExactDigits)) {
    double result = static_cast<double>(value.digits);
    result = scale >= 0 ? result * kExactPowersOfTen[static_cast<std::size_t>(scale)]
                        : result / kExactPowersOfTen[static_cast<std::size_t>(-scale)];
    return value.negative ? -result : result;
  }
  if (significantDigits(value.mantissa) == 0) return value.negative ? -0.0 : 0.0;
  const std::int64_t magnitude = value.exponent + firstDigitPosition(value.mantissa);
  if (magnitude > 309) return std::nullopt;
  if (magnitude < -324) return value.negative ? -0.0 : 0.0;

  // Rare long or extreme values: a normalised copy for std::from_chars.
  std::string text;
  text.reserve(value.mantissa.size() + 8);
  for (const char c : value.mantissa) text.push_back(c == ',' ? '.' : c);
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

bool Parse(std::string_view text, FlightState& state) {
  // The parse stores its slots after every character it gets past; it gets
  // past none when the text is empty or begins with a blank or "$".
  if (text.empty() || text.front() == ' ' || text.front() == '$') return false;

  // Slots the arrival does not reach keep the field's current value.
  FlightState slots = state;

  const char* p = text.data();
  const char* const end = p + text.size();
  bool whole = false;
  for (int nextSlot = 1; p != end; ++nextSlot) {
    // The "$" where a value would start ends the line after its last blank.
    if (*p == '$') {
      whole = true;
      break;
    }
    WrittenValue written;
    if (!scanValue(p, end, written)) break;
    const std::optional<double> value = toDouble(written);
    if (!value || nextSlot > kMaxTelemetryValues) break;
    if (nextSlot <= FlightState::kFieldCount) slots.field(nextSlot) = *value;
    ++p;  // the blank
  }

  state = slots;
  if (state.Bank > kRadarBankLimit || state.Bank < -kRadarBankLimit || state.RadarAltitude > kRadarAltitudeLimit) {
    state.RadarAltitude = 0;
  }
  return whole;
}

}  // namespace mfi
