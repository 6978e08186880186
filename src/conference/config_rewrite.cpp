#include "conference/config_rewrite.h"

#include <optional>
#include <vector>

#include "conference/conference_files.h"
#include "console/error.h"
#include "files/text_file_reading.h"

namespace kelvor {

std::string CountText(int entry_count) {
  return std::to_string(entry_count);
}

namespace {

// Reads lines 1 to 20. False when the file ends before its line 21: such a
// file holds no count and no entries, so there is nothing to bring up to date.
bool SkipSettingLines(TextFiles& files) {
  for (int line = 1; line <= kSettingLinesBeforeCount; ++line) {
    if (files.AtEndOfFile(kConfigFileNumber) != 0) return false;
    files.ReadLine(kConfigFileNumber);
  }
  return files.AtEndOfFile(kConfigFileNumber) == 0;
}

// A configuration file in memory, as the reading rules take its lines.
struct ConfigurationText {
  std::string bytes;
  std::size_t line_count = 0;
  // Most files are plain: every line, the last one too, ends in CR LF and
  // holds no other line end, NUL or Ctrl-Z. Their bytes are then exactly
  // what writing their lines back gives, and only line 21 is cut out.
  bool plain = true;
  std::size_t count_line_start = 0;
  std::size_t count_line_end = 0;  // after its CR LF
  // The lines of a file that is not plain.
  std::vector<std::string> lines;

  bool WholeEntries() const {
    return line_count >= kEntryCountLine && (line_count - kEntryCountLine) % 2 == 0;
  }
  int Entries() const { return static_cast<int>((line_count - kEntryCountLine) / 2); }
};

bool TakePlainLines(ConfigurationText& text) {
  const std::string_view bytes = text.bytes;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t stop = at + text_reading::FirstStop<false>(bytes.substr(at));
    if (stop + 1 >= bytes.size() || bytes[stop] != '\r' || bytes[stop + 1] != '\n') return false;
    if (++text.line_count == kEntryCountLine) {
      text.count_line_start = at;
      text.count_line_end = stop + 2;
    }
    at = stop + 2;
  }
  return true;
}

ConfigurationText ReadConfiguration(TextFiles& files, int number) {
  ConfigurationText text;
  text.bytes = files.ReadRest(number);
  if (TakePlainLines(text)) return text;
  text.plain = false;
  text_reading::TextSource source(text.bytes);
  while (source.Peek() >= 0) text.lines.push_back(text_reading::ReadLineFrom(source));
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

}  // namespace

void CopyWithCount(TextFiles& files, int reader, int writer, int count) {
  int line_number = 0;
  while (files.AtEndOfFile(reader) == 0) {
    std::string line = files.ReadLine(reader);
    if (++line_number == kEntryCountLine) line = CountText(count);
    files.WriteText(writer, line, LineEnd::Yes);
  }
}

void RewriteConfigFile(Program& program, const CountedFile& counted) {
  TextFiles& files = program.files;
  const std::string& name = program.ConfigFileName;

  FileStamp now;
  const bool is_a_file = files.StampOf(name, now);
  if (is_a_file && counted.known && now == counted.stamp) return;
  // Locked from the count to the commit; anything but a file is opened as
  // before, to fail as it did.
  if (is_a_file) {
    files.OpenLocked(kConfigFileNumber, name);
  } else {
    files.OpenFile(kConfigFileNumber, name, FileMode::ForInput);
  }
  if (!SkipSettingLines(files)) {
    files.CloseFile(kConfigFileNumber);
    return;
  }
  const short stored_count = files.ReadIntegerField(kConfigFileNumber);
  int entry_count = 0;
  while (files.AtEndOfFile(kConfigFileNumber) == 0) {
    files.ReadLine(kConfigFileNumber);
    files.ReadLine(kConfigFileNumber);
    // The count is an integer: one more entry than it holds overflows.
    if (entry_count == kMostEntries) RaiseError(error::kOverflow);
    ++entry_count;
  }
  if (stored_count == entry_count) {
    files.CloseFile(kConfigFileNumber);
    return;
  }

  // The replacement leaves the old file in place until the new content is
  // complete.
  files.SetFilePosition(kConfigFileNumber, 1);
  files.OpenReplacement(kReaderFileNumber, name);
  CopyWithCount(files, kConfigFileNumber, kReaderFileNumber, entry_count);
  files.CommitReplacement(kReaderFileNumber);
  files.CloseFile(kConfigFileNumber);
}

bool AddPathEntry(Program& program, std::string_view title_line, std::string_view path_line,
                  CountedFile& counted) {
  TextFiles& files = program.files;
  const std::string& name = program.ConfigFileName;
  counted.known = false;
  files.OpenLocked(kReaderFileNumber, name);
  const ConfigurationText text = ReadConfiguration(files, kReaderFileNumber);
  const bool whole = text.WholeEntries();
  if (whole && text.Entries() >= kMostEntries) {
    files.CloseFile(kReaderFileNumber);
    return false;
  }
  if (whole) {
    files.OpenReplacement(kConfigFileNumber, name);
    WriteWithCount(files, kConfigFileNumber, text, text.Entries() + 1);
  } else {
    // The file is not made of whole entries: it is kept as it is, byte for
    // byte, and the count is left to RewriteConfigFile, which reports it.
    files.OpenAppendingReplacement(kConfigFileNumber, name);
    if (files.EndsInsideALine(kConfigFileNumber))
      files.WriteText(kConfigFileNumber, "", LineEnd::Yes);
  }
  files.WriteText(kConfigFileNumber, title_line, LineEnd::Yes);
  files.WriteText(kConfigFileNumber, path_line, LineEnd::Yes);
  files.CommitReplacement(kConfigFileNumber);
  // Still under the lock: nothing else has changed the file since the commit.
  counted.known = whole && files.StampOf(name, counted.stamp);
  files.CloseFile(kReaderFileNumber);
  return true;
}

bool AddPathEntry(Program& program, std::string_view title_line, std::string_view path_line) {
  CountedFile counted;
  return AddPathEntry(program, title_line, path_line, counted);
}

}  // namespace kelvor
