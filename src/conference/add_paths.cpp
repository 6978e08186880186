#include "conference/add_paths.h"

#include "chooser/pick_config_file.h"
#include "conference/conference_files.h"
#include "conference/conference_list.h"
#include "conference/conference_picker.h"
#include "conference/config_rewrite.h"

namespace kelvor {

void AddPaths(Program& program) {
  Console& console = program.console;
  TextFiles& files = program.files;
  DisableMenuTraps(console);
  if (PickConfigFile(program) == PickOutcome::Cancelled) return;

  files.OpenFile(kConfigFileNumber, program.ConfigFileName, FileMode::ForAppend);
  PickerState state{program};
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
