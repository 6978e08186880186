#include "console/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kelvor {
namespace {

bool IsBlank(char c, BlanksInside blanks) {
  return blanks == BlanksInside::Ignored && (c == ' ' || c == '\t' || c == '\n');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::optional<ScannedNumber> ScanRadix(std::string_view text, std::size_t at, int radix,
                                       bool negative) {
  double value = 0;
  std::size_t digits = 0;
  for (; at < text.size(); ++at, ++digits) {
    const char c = text[at];
    int digit = -1;
    if (IsDigit(c)) digit = c - '0';
    if (radix == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (radix == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || digit >= radix) break;
    value = value * radix + digit;
  }
  // &H and &O give 16-bit words: &HFFFF is -1.
  if (value >= 32768 && value <= 65535) value -= 65536;
  return ScannedNumber{negative ? -value : value, at};
}

// The value of plain decimal digits with at most one point ("12", "1.5",
// ".5", "3."). Read the same in every locale: a comma is never a point here.
double DecimalValue(const std::string& digits) {
  double value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  static_cast<void>(end);
  if (failure == std::errc::result_out_of_range) {
    // Too large for a double with digits before the point, else too small.
    const std::size_t whole = digits.find('.');
    const bool large = digits.substr(0, whole).find_first_not_of('0') != std::string::npos;
    return large ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

}  // namespace

std::optional<ScannedNumber> ScanNumber(std::string_view text, BlanksInside blanks) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at + 1 < text.size() && text[at] == '&') {
    const char kind = text[at + 1];
    if (kind == 'H' || kind == 'h') return ScanRadix(text, at + 2, 16, negative);
    if (kind == 'O' || kind == 'o') return ScanRadix(text, at + 2, 8, negative);
  }
  if (at < text.size() && text[at] == '&') return ScanRadix(text, at + 1, 8, negative);

  std::string digits;
  std::size_t end = at;
  bool seen_digit = false;
  bool seen_point = false;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (IsDigit(c)) {
      digits.push_back(c);
      seen_digit = true;
    } else if (c == '.' && !seen_point) {
      digits.push_back(c);
      seen_point = true;
    } else if (!IsBlank(c, blanks)) {
      break;
    }
  }
  if (!seen_digit) return std::nullopt;
  // Blanks after the last digit belong to what follows, not to the number.
  while (end > at && IsBlank(text[end - 1], blanks)) --end;

  std::size_t after = end;
  int exponent = 0;
  if (after < text.size() &&
      (text[after] == 'E' || text[after] == 'e' || text[after] == 'D' || text[after] == 'd')) {
    std::size_t e = after + 1;
    bool exponent_negative = false;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
      exponent_negative = text[e] == '-';
      ++e;
    }
    while (e < text.size() && IsDigit(text[e])) {
      if (exponent < 10000) exponent = exponent * 10 + (text[e] - '0');
      ++e;
    }
    // "1E" alone is still 1 with an (empty) exponent.
    after = e;
    if (exponent_negative) exponent = -exponent;
  }
  double value = DecimalValue(digits);
  // Zero stays zero whatever the exponent (0 x 10^9999 would be 0 x inf).
  if (exponent != 0 && value != 0) value *= std::pow(10.0, exponent);
  return ScannedNumber{negative ? -value : value, after};
}

std::optional<short> RoundToInteger(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);
  if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
  return static_cast<short>(rounded);
}

}  // namespace kelvor
