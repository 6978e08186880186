#include "conference/add_paths.h"

#include "chooser/pick_config_file.h"
#include "conference/conference_files.h"
#include "conference/conference_list.h"
#include "conference/conference_picker.h"
#include "conference/config_rewrite.h"

namespace kelvor {
namespace {

// Whether the file holds data whose last line has no line end: entries
// appended to it would run into that line and it would be lost as a line.
bool EndsInsideALine(Program& program, const std::string& name) {
  TextFiles& files = program.files;
  program.ErrorFlag = 0;
  ErrorTrap(program, [&] { files.OpenFile(kReaderFileNumber, name, FileMode::ForInput); });
  if (program.ErrorFlag != 0) return false;  // a new file: appending creates it
  std::string last;
  while (files.AtEndOfFile(kReaderFileNumber) == 0) last = files.ReadChars(kReaderFileNumber, 1);
  files.CloseFile(kReaderFileNumber);
  return !last.empty() && last != "\n" && last != "\r";
}

}  // namespace

void AddPaths(Program& program) {
  Console& console = program.console;
  TextFiles& files = program.files;
  DisableMenuTraps(console);
  if (PickConfigFile(program) == PickOutcome::Cancelled) return;

  PickerState state{program};
  state.line_end_owed = EndsInsideALine(program, program.ConfigFileName);
  files.OpenFile(kConfigFileNumber, program.ConfigFileName, FileMode::ForAppend);
  state.conference_count = BuildConferenceList(files);
  files.OpenFile(kReaderFileNumber, kConferenceListFile, FileMode::ForInput);

  console.SetTextWindow(1, 24);
  console.ClearWindow();
  console.SetColour(15);
  console.PrintText(kPickerHeader, LineEnd::Yes);
  console.SetColour(7);
  // Row 1 keeps the header for the rest of the operation.
  console.SetTextWindow(2, 24);
  ShowConferencePages(state);

  files.CloseFile(kReaderFileNumber);
  files.CloseFile(kConfigFileNumber);
  console.SetTextWindow(1, 24);
  RewriteConfigFile(program);
}

}  // namespace kelvor
