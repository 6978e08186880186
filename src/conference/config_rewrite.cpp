#include "conference/config_rewrite.h"

#include <optional>

#include "conference/conference_files.h"
#include "console/error.h"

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

// The number of entries after line 21 when the file reads as 21 lines and
// whole two-line entries after them; nothing for a file that does not, or
// that is missing.
std::optional<int> WholeEntryCount(TextFiles& files, const std::string& name) {
  try {
    files.OpenFile(kReaderFileNumber, name, FileMode::ForInput);
  } catch (const ProgramError& failure) {
    if (failure.Number() != error::kFileNotFound) throw;
    return std::nullopt;
  }
  long lines_after = 0;
  bool has_count_line = true;
  for (int line = 1; line <= kEntryCountLine && has_count_line; ++line) {
    has_count_line = files.AtEndOfFile(kReaderFileNumber) == 0;
    if (has_count_line) files.ReadLine(kReaderFileNumber);
  }
  while (has_count_line && files.AtEndOfFile(kReaderFileNumber) == 0) {
    files.ReadLine(kReaderFileNumber);
    ++lines_after;
  }
  files.CloseFile(kReaderFileNumber);
  if (!has_count_line || lines_after % 2 != 0) return std::nullopt;
  return static_cast<int>(std::min<long>(lines_after / 2, kMostEntries + 1L));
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

void RewriteConfigFile(Program& program) {
  TextFiles& files = program.files;
  const std::string& name = program.ConfigFileName;

  files.OpenFile(kConfigFileNumber, name, FileMode::ForInput);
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
  files.CloseFile(kConfigFileNumber);
  if (stored_count == entry_count) return;

  // The replacement leaves the old file in place until the new content is
  // complete.
  files.OpenFile(kConfigFileNumber, name, FileMode::ForInput);
  files.OpenReplacement(kReaderFileNumber, name);
  CopyWithCount(files, kConfigFileNumber, kReaderFileNumber, entry_count);
  files.CloseFile(kConfigFileNumber);
  files.CommitReplacement(kReaderFileNumber);
}

bool AddPathEntry(Program& program, std::string_view title_line, std::string_view path_line) {
  TextFiles& files = program.files;
  const std::string& name = program.ConfigFileName;
  const std::optional<int> entries = WholeEntryCount(files, name);
  if (entries && *entries >= kMostEntries) return false;
  if (entries) {
    files.OpenFile(kReaderFileNumber, name, FileMode::ForInput);
    files.OpenReplacement(kConfigFileNumber, name);
    CopyWithCount(files, kReaderFileNumber, kConfigFileNumber, *entries + 1);
    files.CloseFile(kReaderFileNumber);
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
  return true;
}

}  // namespace kelvor
