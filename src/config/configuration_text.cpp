#include "config/configuration_text.h"

#include <string_view>

#include "files/append_point.h"
#include "files/text_file_reading.h"

namespace kelvor {

std::string CountText(int entry_count) {
  return std::to_string(entry_count);
}

std::optional<int> EntryCountOf(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view digits = line.substr(first, line.find_last_not_of(' ') + 1 - first);
  // Five digits at most keep the value within an int before the range test. " 7 " gives 7; "32768"
  // and "1 2" give nothing.
  if (digits.size() > 5) return std::nullopt;
  int value = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + (digit - '0');
  }
  if (value > kMostEntries) return std::nullopt;
  return value;
}

TextLines LinesOf(std::string_view bytes) {
  TextLines taken;
  text_reading::TextSource source(bytes);
  while (source.Peek() >= 0) {
    const std::size_t start = bytes.size() - source.Run().size();
    // Most lines are plain bytes up to a CR LF: the reader gives them as
    // they stand, and they are not copied.
    const std::string_view run = source.Run();
    const std::size_t length = text_reading::FirstStop<false>(run);
    if (length + 1 < run.size() && run[length] == '\r' && run[length + 1] == '\n') {
      source.Consume(length + 2);
      taken.lines.push_back({run.substr(0, length), start + length + 2});
      continue;
    }
    // A deque leaves its strings in place as it grows, so views of earlier ones stay valid; a
    // vector could move them.
    taken.read.push_back(text_reading::ReadLineFrom(source));
    taken.lines.push_back({taken.read.back(), bytes.size() - source.Run().size()});
  }
  return taken;
}

std::string_view ConfigurationText::CountLine() const {
  if (line_count < kEntryCountLine) return {};
  if (!plain) return lines[kEntryCountLine - 1];
  // The 2 taken off is the CR LF. The view borrows from `bytes` and ends with this object.
  return std::string_view(bytes).substr(count_line_start, count_line_end - 2 - count_line_start);
}

namespace {

bool TakePlainLines(ConfigurationText& text) {
  const std::string_view bytes = text.bytes;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t stop = at + text_reading::FirstStop<false>(bytes.substr(at));
    // On failure line_count is left part-way; ReadConfiguration sets it anew.
    if (stop + 1 >= bytes.size() || bytes[stop] != '\r' || bytes[stop + 1] != '\n') return false;
    // After twenty empty lines, a count line "7" starts at 40 and ends at 43.
    if (++text.line_count == kEntryCountLine) {
      text.count_line_start = at;
      text.count_line_end = stop + 2;
    }
    at = stop + 2;
  }
  return true;
}

}  // namespace

ConfigurationText ReadConfiguration(TextFiles& files, int number) {
  ConfigurationText text;
  text.bytes = files.ReadRest(number);
  if (TakePlainLines(text)) return text;
  text.plain = false;
  const TextLines taken = LinesOf(text.bytes);
  // The texts are copied because `taken` ends with this function.
  for (const TextLine& line : taken.lines) text.lines.emplace_back(line.text);
  text.line_count = text.lines.size();
  return text;
}

void WriteWithCount(TextFiles& files, int writer, const ConfigurationText& text, int count) {
  if (text.plain) {
    const std::string_view bytes = text.bytes;
    files.WriteText(writer, bytes.substr(0, text.count_line_start), LineEnd::No);
    files.WriteText(writer, CountText(count), LineEnd::Yes);
    files.WriteText(writer, bytes.substr(text.count_line_end), LineEnd::No);
    return;
  }
  for (std::size_t line = 0; line < text.lines.size(); ++line) {
    const bool count_line = line + 1 == kEntryCountLine;
    files.WriteText(writer, count_line ? CountText(count) : text.lines[line], LineEnd::Yes);
  }
}

void WriteForAppending(TextFiles& files, int writer, const ConfigurationText& text) {
  const std::string_view kept = std::string_view(text.bytes).substr(0, AppendPointOf(text.bytes));
  files.WriteText(writer, kept, LineEnd::No);
  if (!kept.empty() && kept.back() != '\r' && kept.back() != '\n')
    files.WriteText(writer, "", LineEnd::Yes);
}

}  // namespace kelvor
