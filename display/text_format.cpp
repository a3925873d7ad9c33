/*
 * Builds readout texts from decimal digits rather than by binary arithmetic. FixedText takes the
 * digits from toDecimal, lets roundDigits shorten them, then writes them place by place with
 * digitAt or, when the number is too long, through generalForm. So 1013.25 with 2 decimals becomes
 * digits 101325, is cut to 10133 and reads "1013.30".
 */
#include "display/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace mfi {
namespace {

constexpr int kFixedPrecision = 5;

// x in decimal: its significant digits and the power of ten of the first one.
struct DecimalDigits {
  std::string digits;  // "0" for zero
  int exponent = 0;
};

// The shortest decimal form that reads back as x, so that a value sent as
// 1013.25 is rounded as the 1013.25 it was written as.
DecimalDigits toDecimal(double magnitude) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  DecimalDigits decimal;
  for (const char c : text.substr(0, e)) {
    if (c != '.') decimal.digits += c;
  }
  const std::string_view exponent = text.substr(e + 1);
  const bool negative = exponent.front() == '-';
  // std::from_chars rejects a leading plus, and std::to_chars writes one, as in "1.01325e+03".
  const std::string_view digits = exponent.substr(exponent.front() == '+' || negative ? 1 : 0);
  std::from_chars(digits.data(), digits.data() + digits.size(), decimal.exponent);
  if (negative) decimal.exponent = -decimal.exponent;
  return decimal;
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
DecimalDigits roundDigits(DecimalDigits value, int keep) {
  // A negative keep means the first digit lies too low to round up: 0.004 to one decimal gives
  // keep -1, hence zero.
  if (keep < 0 || value.digits == "0") return {"0", 0};
  const auto keptCount = static_cast<std::size_t>(keep);
  if (keptCount >= value.digits.size()) return value;
  // With keep 0 the first digit alone decides: to one decimal, 0.05 grows into 0.1, while 0.04 is
  // left without digits and becomes zero below.
  const bool roundUp = value.digits[keptCount] >= '5';
  value.digits.resize(keptCount);
  if (roundUp) {
    std::size_t i = keptCount;
    while (i > 0 && value.digits[i - 1] == '9') value.digits[--i] = '0';
    // No kept digit could take the carry, so the number gains a place: 99999.5 cut to five digits
    // becomes 100000, exponent 5.
    if (i == 0) {
      value.digits.insert(value.digits.begin(), '1');
      ++value.exponent;
    } else {
      ++value.digits[i - 1];
    }
  }
  if (value.digits.find_first_not_of('0') == std::string::npos) return {"0", 0};
  return value;
}

// Places outside the stored digits read as zero, on the left as in 0.05 and on the right as in
// 1013.30.
char digitAt(const DecimalDigits& value, int power) {
  const int index = value.exponent - power;
  if (index < 0 || index >= static_cast<int>(value.digits.size())) return '0';
  return value.digits[static_cast<std::size_t>(index)];
}

std::string generalForm(bool negative, const DecimalDigits& value, int decimals) {
  std::string text = negative ? "-" : "";
  std::string digits = value.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  text += digits[0];
  if (digits.size() > 1) text.append(".").append(digits, 1);
  text += 'E';
  if (value.exponent < 0) text += '-';
  std::string exponent = std::to_string(std::abs(value.exponent));
  // Here decimals is the least width of the exponent: 123456 gives "1.2346E5" with 1 and
  // "1.2346E05" with 2.
  if (static_cast<int>(exponent.size()) < decimals) {
    exponent.insert(0, static_cast<std::size_t>(decimals) - exponent.size(), '0');
  }
  return text + exponent;
}

}  // namespace

std::string IntegerText(std::int64_t n) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, result.ptr);
}

std::string FixedText(double x, int decimals) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  const bool negative = std::signbit(x);
  DecimalDigits value = toDecimal(std::fabs(x));
  if (value.digits != "0") {
    const int keep = std::min(kFixedPrecision, value.exponent + 1 + decimals);
    value = roundDigits(value, keep);
  }
  const bool zero = value.digits == "0";
  // Tested after rounding, since a carry can add the sixth integer digit: 99999.5 with 0 decimals
  // reads "1E5".
  if (!zero && value.exponent + 1 > kFixedPrecision) return generalForm(negative, value, decimals);

  // A negative value that rounds to zero loses its sign: -0.04 to one decimal reads "0.0".
  std::string text = negative && !zero ? "-" : "";
  if (zero || value.exponent < 0) {
    text += '0';
  } else {
    for (int power = value.exponent; power >= 0; --power) text += digitAt(value, power);
  }
  if (decimals > 0) {
    text += '.';
    for (int power = -1; power >= -decimals; --power) text += zero ? '0' : digitAt(value, power);
  }
  return text;
}

}  // namespace mfi
