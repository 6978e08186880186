#include "conference/config_rewrite.h"

#include <vector>

#include "conference/conference_files.h"

namespace kelvor {

std::string CountText(int entry_count) {
  return std::to_string(entry_count);
}

void RewriteConfigFile(Program& program) {
  TextFiles& files = program.files;
  const std::string& name = program.ConfigFileName;

  files.OpenFile(kConfigFileNumber, name, FileMode::ForInput);
  for (int line = 1; line <= kSettingLinesBeforeCount; ++line) files.ReadLine(kConfigFileNumber);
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
