#include "conference/config_rewrite.h"

#include "conference/conference_files.h"
#include "console/error.h"

namespace kelvor {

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
