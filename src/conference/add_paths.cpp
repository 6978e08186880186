#include "conference/add_paths.h"

#include "chooser/pick_config_file.h"
#include "conference/conference_files.h"
#include "conference/conference_list.h"
#include "conference/conference_picker.h"
#include "conference/config_rewrite.h"
#include "config/configuration_head.h"
#include "program/in_use_note.h"

namespace kelvor {

void AddPaths(Program& program) {
  Console& console = program.console;
  TextFiles& files = program.files;
  DisableMenuTraps(console);
  // Entries appended to anything but a configuration would corrupt it.
  const auto configuration = [&files](const std::string& path) {
    return ReadsAsConfiguration(files, kConfigFileNumber, path);
  };
  if (PickConfigFile(program, configuration) == PickOutcome::Cancelled) return;
  InUseNote note(program);

  // A replacement begun and dropped: a file that cannot be written is
  // reported before any conference is listed, and nothing is made. Each pick
  // then goes in through a replacement of its own.
  files.OpenReplacement(kConfigFileNumber, program.ConfigFileName);
  files.CloseFile(kConfigFileNumber);
  PickerState state{.program = program,
                    .conference_count = BuildConferenceList(files),
                    .shown_number = 0,
                    .page_count = 0,
                    .counted = {}};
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
