// How the prompted input reads an answer out of the entered line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvor {

// A text answer: a quoted text (quotes dropped), or the text up to the end
// with trailing blanks dropped. Nothing when something follows the answer
// (a comma, a second word after a quoted text): the line is refused.
std::optional<std::string> ParseTextAnswer(std::string_view line);

struct IntegerAnswer {
  enum class Verdict { Accepted, Refused, Overflow };
  Verdict verdict = Verdict::Refused;
  short value = 0;
};

// An integer answer: a number (fraction, exponent, &H, &O), rounded; an empty
// line gives 0.
IntegerAnswer ParseIntegerAnswer(std::string_view line);

}  // namespace kelvor
