/*
 * Checks the text of a configuration and gathers every fault it finds, so one broken line doesn't
 * hide the next. CheckConfiguration reads the whole file, closes it, and splits the bytes with
 * LinesOf. LayoutProblems then passes one shared problem list through the byte, count and setting
 * checks, needing no file access itself. The path problems are appended last, and a sort by line
 * number puts the list in its final order.
 */
#include "config/configuration_check.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "config/check_paths.h"
#include "config/unreadable_configuration.h"
#include "platform/capitals.h"
#include "platform/dos/host_names.h"

namespace kelvor {
namespace {

constexpr std::size_t kFewestLines = 23;
constexpr std::size_t kLongestQuote = 60;
constexpr std::string_view kBuiltInTitle = " Torvi Software Design";
constexpr std::string_view kBuiltInPath = "VORNTAB";

std::string_view WithoutBlanks(std::string_view text) {
  // Only spaces are trimmed, so a tab stays and fails the checks that follow. Text of blanks alone
  // returns early, since substr throws when it starts at npos.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// The line that holds the byte at `offset`: the first whose end lies past
// it, or the line after the last.
std::size_t LineAt(const std::vector<TextLine>& lines, std::size_t offset) {
  const auto holding =
      std::upper_bound(lines.begin(), lines.end(), offset,
                       [](std::size_t at, const TextLine& line) { return at < line.end; });
  return static_cast<std::size_t>(holding - lines.begin()) + 1;
}

bool IsCharacterCode(std::string_view value) {
  const std::string_view digits = WithoutBlanks(value);
  // At most three digits keeps the sum at 999 or below. "065" passes as 65, while "0" and "256"
  // fail the range test at the end.
  if (digits.empty() || digits.size() > 3) return false;
  int code = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return false;
    code = code * 10 + (digit - '0');
  }
  return code >= 1 && code <= 255;
}

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> words) {
  // Both sides are put in capitals, so " y " matches "Y".
  const std::string capitals = InCapitals(WithoutBlanks(value));
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return capitals == InCapitals(word); });
}

// Bytes the readers take otherwise than a plain CR LF line shows them.
void ByteProblems(std::string_view bytes, const std::vector<TextLine>& lines,
                  std::vector<CheckProblem>& problems) {
  // Without a Ctrl-Z, find gives npos, the largest value, and min turns it into the size. Bytes
  // after a Ctrl-Z are not searched for line feeds or NULs.
  const std::size_t end_of_data = std::min(bytes.find('\x1A'), bytes.size());
  const std::string_view data = bytes.substr(0, end_of_data);
  for (std::size_t at = data.find('\n'); at != std::string_view::npos;
       at = data.find('\n', at + 1)) {
    // The test for offset 0 comes first because no byte precedes it. Only the first such line feed
    // is reported.
    if (at == 0 || data[at - 1] != '\r') {
      problems.push_back({LineAt(lines, at),
                          "a line feed without a carriage return: readers take it into the line"});
      break;
    }
  }
  if (const std::size_t nul = data.find('\0'); nul != std::string_view::npos)
    problems.push_back({LineAt(lines, nul), "a NUL byte: readers drop it"});
  // A Ctrl-Z as the very last byte is accepted: at offset 9 of 10 bytes, 10 < 10 is false. The
  // same test fails when there is none.
  if (end_of_data + 1 < bytes.size()) {
    // Right after a line end it stands on a line of its own; else it ends
    // the last line.
    const bool own_line = data.empty() || data.ends_with('\r') || data.ends_with("\r\n");
    const std::size_t line = own_line ? lines.size() + 1 : lines.size();
    problems.push_back({line, "a Ctrl-Z before the end of the file: readers stop at it"});
  }
}

void CountProblems(const std::vector<TextLine>& lines, std::vector<CheckProblem>& problems) {
  const std::size_t count = lines.size();
  if (count < kFewestLines)
    problems.push_back({0, Counted(count, "line", "lines") + "; a configuration has at least 23"});
  // Below 21 lines the subtraction would wrap around and lines[20] would not exist.
  if (count < static_cast<std::size_t>(kEntryCountLine)) return;
  const std::size_t after = count - kEntryCountLine;
  if (after % 2 != 0)
    problems.push_back({count,
                        "an entry without its path line: an odd number of lines follows "
                        "line 21"});
  const std::string_view count_line = lines[kEntryCountLine - 1].text;
  const std::optional<int> stored = EntryCountOf(count_line);
  if (!stored) {
    problems.push_back({static_cast<std::size_t>(kEntryCountLine),
                        Quoted(count_line) + " is not an entry count (1 to 5 digits, 0 to 32767)"});
  } else if (after % 2 == 0 && static_cast<std::size_t>(*stored) != after / 2) {
    problems.push_back({static_cast<std::size_t>(kEntryCountLine),
                        "line 21 says " + std::to_string(*stored) + "; " +
                            Counted(after / 2, "entry follows", "entries follow")});
  }
}

void SettingProblems(const std::vector<TextLine>& lines, std::vector<CheckProblem>& problems) {
  // A line past the end gives a null pointer and its check is skipped; CountProblems already
  // reports the short file.
  const auto setting = [&](std::size_t line) -> const std::string_view* {
    return line <= lines.size() ? &lines[line - 1].text : nullptr;
  };
  if (const std::string_view* reserved = setting(4); reserved && !reserved->empty())
    problems.push_back({4, "line 4 is reserved and empty, not " + Quoted(*reserved)});
  if (const std::string_view* code = setting(6); code && !IsCharacterCode(*code))
    problems.push_back({6, Quoted(*code) + " is not a character code from 1 to 255"});
  if (const std::string_view* format = setting(9);
      format && !IsOneOf(*format, {"PcBoard", "Spitfire", "ASCii"}))
    problems.push_back({9, Quoted(*format) + " is not PcBoard, Spitfire or ASCii"});
  for (const std::size_t line : {std::size_t{12}, std::size_t{18}}) {
    if (const std::string_view* answer = setting(line); answer && !IsOneOf(*answer, {"Y", "N"}))
      problems.push_back({line, Quoted(*answer) + " is not Y or N"});
  }
  if (const std::string_view* title = setting(22); title && *title != kBuiltInTitle)
    problems.push_back(
        {22, Quoted(*title) + " is not the built-in entry's title " + Quoted(kBuiltInTitle)});
  if (const std::string_view* path = setting(23); path && *path != kBuiltInPath)
    problems.push_back(
        {23, Quoted(*path) + " is not the built-in entry's path " + Quoted(kBuiltInPath)});
}

}  // namespace

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string Quoted(std::string_view value) {
  if (value.size() <= kLongestQuote) return "\"" + dos::HostFormOf(value) + "\"";
  // The cut is made in the file's own bytes, before conversion, so it can't split a UTF-8
  // character of the result. A value of 61 bytes loses just its middle one.
  const std::size_t half = kLongestQuote / 2;
  return "\"" + dos::HostFormOf(value.substr(0, half)) + "..." +
         dos::HostFormOf(value.substr(value.size() - half)) + "\"";
}

std::vector<CheckProblem> LayoutProblems(std::string_view bytes,
                                         const std::vector<TextLine>& lines) {
  // The list comes back in the order of the checks, not of the lines; sorting is left to the
  // caller.
  std::vector<CheckProblem> problems;
  ByteProblems(bytes, lines, problems);
  CountProblems(lines, problems);
  SettingProblems(lines, problems);
  return problems;
}

ConfigurationCheck CheckConfiguration(TextFiles& files, dos::Dos& dos, int number,
                                      std::string_view name) {
  ConfigurationCheck check;
  std::string bytes;
  try {
    files.OpenFile(number, name, FileMode::ForInput);
    bytes = files.ReadRest(number);
    files.CloseFile(number);
  } catch (const ProgramError& failure) {
    check.read_error = failure.Number();
    check.read_failure = UnreadableConfigurationLine(files, name, failure);
    // The file may be open or not, depending on which call failed. An error from this close is
    // dropped so that the first failure is the one returned.
    try {
      files.CloseFile(number);
    } catch (const ProgramError&) {
    }
    return check;
  }
  // The lines are views into `bytes` and `taken`, so both must live until the last check is done.
  // The problems hold strings of their own.
  const TextLines taken = LinesOf(bytes);
  const std::vector<TextLine>& lines = taken.lines;
  check.lines = lines.size();
  if (lines.size() >= static_cast<std::size_t>(kEntryCountLine))
    check.entries = static_cast<int>((lines.size() - kEntryCountLine) / 2);
  check.problems = LayoutProblems(bytes, lines);
  const std::vector<CheckProblem> paths = PathProblems(dos, dos.Resolve(name).full_name, lines);
  check.problems.insert(check.problems.end(), paths.begin(), paths.end());
  std::stable_sort(check.problems.begin(), check.problems.end(),
                   [](const CheckProblem& a, const CheckProblem& b) { return a.line < b.line; });
  return check;
}

}  // namespace kelvor
