/*
 * Turns one entered line into a text or integer answer, or reports that it cannot be used. Both
 * parsers skip leading blanks first and then insist that nothing but blanks follows the answer.
 */
#include "console/answer_parsing.h"

#include "console/number_text.h"

namespace kelvor {
namespace {

bool IsLeadingBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

std::size_t SkipLeading(std::string_view line, std::size_t at) {
  while (at < line.size() && IsLeadingBlank(line[at])) ++at;
  return at;
}

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  return at;
}

}  // namespace

std::optional<std::string> ParseTextAnswer(std::string_view line) {
  std::size_t at = SkipLeading(line, 0);
  if (at < line.size() && line[at] == '"') {
    // Quotes let an answer hold a comma: "a,b" in quotes gives a,b, while the same text without
    // them is refused below.
    const std::size_t close = line.find('"', at + 1);
    // With no closing quote the rest of the line is the answer, trailing blanks included.
    if (close == std::string_view::npos) return std::string(line.substr(at + 1));
    std::string answer(line.substr(at + 1, close - at - 1));
    if (SkipBlanks(line, close + 1) != line.size()) return std::nullopt;
    return answer;
  }
  const std::size_t comma = line.find(',', at);
  if (comma != std::string_view::npos) return std::nullopt;
  std::string_view answer = line.substr(at);
  while (!answer.empty() && answer.back() == ' ') answer.remove_suffix(1);
  return std::string(answer);
}

IntegerAnswer ParseIntegerAnswer(std::string_view line) {
  using Verdict = IntegerAnswer::Verdict;
  const std::size_t at = SkipLeading(line, 0);
  if (at == line.size()) return {Verdict::Accepted, 0};
  const auto number = ScanNumber(line.substr(at), BlanksInside::Ignored);
  if (!number) return {Verdict::Refused, 0};
  // The scanned length counts from the first character after the blanks, so `at` is added to get
  // back to a place in the line.
  if (SkipLeading(line, at + number->length) != line.size()) return {Verdict::Refused, 0};
  const auto value = RoundToInteger(number->value);
  if (!value) return {Verdict::Overflow, 0};
  return {Verdict::Accepted, *value};
}

}  // namespace kelvor
