// The number reading shared by the prompted integer answer and the integer
// field of text files: an optional sign and a decimal number with an optional
// fraction and exponent (E or D), or &H hexadecimal / &O octal digits.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kelvor {

struct ScannedNumber {
  double value = 0;
  std::size_t length = 0;  // characters of `text` taken by the number
};

enum class BlanksInside { Ignored, EndTheNumber };

// Scans the number at the start of `text` (no blanks skipped before it).
// Nothing when the text does not begin with a number. With
// BlanksInside::Ignored, blanks, tabs and line feeds between the digits of a
// decimal number are skipped ("1 2" reads as 12).
std::optional<ScannedNumber> ScanNumber(std::string_view text, BlanksInside blanks);

// The value rounded to the nearest integer (halves to even), or nothing when
// it lies outside -32768..32767.
std::optional<short> RoundToInteger(double value);

}  // namespace kelvor
