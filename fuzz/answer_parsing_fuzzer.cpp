// The answers of the prompted input and the number scanner: whatever the
// line, the readers agree with what the rules make of it in simpler forms.
//   - blanks, tabs and line feeds before an answer change nothing;
//   - a text answer given back in quotes is read as that same text;
//   - an accepted integer read back from its own digits is the same integer;
//   - a scanned number never takes more than the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/answer_parsing.h"
#include "console/number_text.h"
#include "files/text_file_reading.h"
#include "support/fuzz_machine.h"

namespace {

bool SameAnswer(const kelvor::IntegerAnswer& a, const kelvor::IntegerAnswer& b) {
  return a.verdict == b.verdict &&
         (a.verdict != kelvor::IntegerAnswer::Verdict::Accepted || a.value == b.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvor;
  using fuzz::Check;
  // An entered line holds at most 255 characters.
  const std::string line(reinterpret_cast<const char*>(data), size < 255 ? size : 255);

  for (const BlanksInside blanks : {BlanksInside::Ignored, BlanksInside::EndTheNumber}) {
    if (const auto scanned = ScanNumber(line, blanks)) {
      Check(scanned->length > 0 && scanned->length <= line.size(), "a number longer than the text");
    }
  }

  const std::optional<std::string> text = ParseTextAnswer(line);
  Check(ParseTextAnswer(" \t\n" + line) == text, "blanks in front change the text answer");
  if (text && text->find('"') == std::string::npos) {
    Check(ParseTextAnswer("\"" + *text + "\"") == text, "the quoted answer reads otherwise");
    Check(ParseTextAnswer("  \"" + *text + "\"  ") == text, "the quoted answer reads otherwise");
  }

  const IntegerAnswer integer = ParseIntegerAnswer(line);
  Check(SameAnswer(ParseIntegerAnswer(" \t\n" + line), integer),
        "blanks in front change the integer answer");
  if (integer.verdict == IntegerAnswer::Verdict::Accepted) {
    const IntegerAnswer again = ParseIntegerAnswer(std::to_string(integer.value));
    Check(again.verdict == IntegerAnswer::Verdict::Accepted && again.value == integer.value,
          "an integer does not read back from its digits");
    // The integer field reads a plain number alike.
    Check(text_reading::IntegerFieldNumber(std::to_string(integer.value)) == integer.value,
          "the integer field reads the digits otherwise");
  }
  return 0;
}
