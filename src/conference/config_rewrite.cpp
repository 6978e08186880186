#include "conference/config_rewrite.h"

#include <vector>

#include "conference/conference_files.h"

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

}  // namespace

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
    ++entry_count;
  }
  files.CloseFile(kConfigFileNumber);
  if (stored_count == entry_count) return;

  // The copy is read whole before the replacement is opened, so the file
  // never has two handles at once; the replacement leaves the old file in
  // place until the new content is complete.
  std::vector<std::string> lines;
  files.OpenFile(kConfigFileNumber, name, FileMode::ForInput);
  while (files.AtEndOfFile(kConfigFileNumber) == 0)
    lines.push_back(files.ReadLine(kConfigFileNumber));
  files.CloseFile(kConfigFileNumber);
  if (lines.size() >= kEntryCountLine) lines[kEntryCountLine - 1] = CountText(entry_count);

  files.OpenReplacement(kConfigFileNumber, name);
  for (const std::string& line : lines) files.WriteText(kConfigFileNumber, line, LineEnd::Yes);
  files.CommitReplacement(kConfigFileNumber);
}

}  // namespace kelvor
