#include "conference/add_paths.h"

#include "chooser/pick_config_file.h"
#include "conference/conference_files.h"
#include "conference/conference_list.h"
#include "conference/conference_picker.h"
#include "conference/config_rewrite.h"
#include "program/in_use_note.h"

namespace kelvor {

void AddPaths(Program& program) {
  Console& console = program.console;
  TextFiles& files = program.files;
  DisableMenuTraps(console);
  if (PickConfigFile(program) == PickOutcome::Cancelled) return;
  InUseNote note(program);

  PickerState state{program, 0, 0, 0, {}};
  // Opened for appending and closed at once: a missing file is made, and one
  // that cannot be written is reported before any conference is listed.
  // Each pick then goes in through a replacement of its own.
  files.OpenFile(kConfigFileNumber, program.ConfigFileName, FileMode::ForAppend);
  files.CloseFile(kConfigFileNumber);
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
  console.SetTextWindow(1, 24);
  RewriteConfigFile(program, state.counted);
  note.Clear();
}

}  // namespace kelvor
