#include "conference/config_rewrite.h"

#include "conference/conference_files.h"
#include "console/error.h"

namespace kelvor {

void RewriteConfigFile(Program& program, const CountedFile& counted) {
  TextFiles& files = program.files;
  // Locked from the count to the commit; the name is looked up once.
  files.OpenLocked(kConfigFileNumber, program.ConfigFileName);
  FileStamp now;
  if (counted.known && files.StampOfLocked(kConfigFileNumber, now) && now == counted.stamp) {
    files.CloseFile(kConfigFileNumber);
    return;
  }
  const ConfigurationText text = ReadConfiguration(files, kConfigFileNumber);
  // A file that ends before its line 21 holds no count and no entries.
  if (text.line_count < kEntryCountLine) {
    files.CloseFile(kConfigFileNumber);
    return;
  }
  const short stored_count = TextFiles::IntegerFieldValue(text.CountLine());
  // The last entry lacks its second line: its read finds the end of the
  // file, as a reader of the entries' pairs does.
  if (!text.WholeEntries()) files.ReadLine(kConfigFileNumber);
  // The count is an integer: one more entry than it holds overflows.
  if (text.Entries() > kMostEntries) RaiseError(error::kOverflow);
  if (stored_count == text.Entries()) {
    files.CloseFile(kConfigFileNumber);
    return;
  }
  // The replacement leaves the old file in place until the new content is
  // complete.
  files.OpenReplacementOfLocked(kReaderFileNumber, kConfigFileNumber);
  WriteWithCount(files, kReaderFileNumber, text, text.Entries());
  files.CommitReplacement(kReaderFileNumber);
  files.CloseFile(kConfigFileNumber);
}

bool AddPathEntry(Program& program, std::string_view title_line, std::string_view path_line,
                  CountedFile& counted) {
  TextFiles& files = program.files;
  const std::string& name = program.ConfigFileName;
  counted.known = false;
  // The name is looked up once, by the locked open; the replacement and
  // the stamp go by what it found.
  files.OpenLocked(kReaderFileNumber, name);
  const ConfigurationText text = ReadConfiguration(files, kReaderFileNumber);
  const bool whole = text.WholeEntries();
  if (whole && text.Entries() >= kMostEntries) {
    files.CloseFile(kReaderFileNumber);
    return false;
  }
  files.OpenReplacementOfLocked(kConfigFileNumber, kReaderFileNumber);
  if (whole) {
    WriteWithCount(files, kConfigFileNumber, text, text.Entries() + 1);
  } else {
    // The file is not made of whole entries: it is kept as it is, byte for
    // byte, and the count is left to RewriteConfigFile, which reports it.
    WriteForAppending(files, kConfigFileNumber, text);
  }
  files.WriteText(kConfigFileNumber, title_line, LineEnd::Yes);
  files.WriteText(kConfigFileNumber, path_line, LineEnd::Yes);
  files.CommitReplacement(kConfigFileNumber);
  // The lock is on the old file, so another kelvor may lock the new one at
  // once; the stamp then taken can only be of a file whose count is right
  // already, and the recount it spares would have changed nothing.
  counted.known = whole && files.StampOfLocked(kReaderFileNumber, counted.stamp);
  files.CloseFile(kReaderFileNumber);
  return true;
}

bool AddPathEntry(Program& program, std::string_view title_line, std::string_view path_line) {
  CountedFile counted;
  return AddPathEntry(program, title_line, path_line, counted);
}

}  // namespace kelvor
