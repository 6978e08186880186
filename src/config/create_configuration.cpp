#include "config/create_configuration.h"

#include "config/config_layout.h"
#include "config/configuration_fields.h"
#include "files/file_stamp.h"
#include "platform/dos/dos.h"
#include "program/in_use_note.h"

namespace kelvor {
namespace {

void DrawEditorHeader(Console& console) {
  PrintAt(console, 1, 4, 13, BoxTop());
  PrintAt(console, 2, 15, 10, "Quibendorf Professional CFG Editor", LineEnd::No);
  PrintAt(console, 2, 49, 14, " - ", LineEnd::No);
  PrintAt(console, 2, 52, 11, "April 6, 1993");
  PrintAt(console, 3, 1, 9, "              Written By: Ardel Vostrikan ", LineEnd::No);
  PrintAt(console, 3, 43, 14, "- ", LineEnd::No);
  PrintAt(console, 3, 45, 15, "Torvi Software Design");
  PrintAt(console, 4, 4, 13, BoxBottom());
}

}  // namespace

void CreateConfiguration(Program& program) {
  Console& console = program.console;
  DisableMenuTraps(console);
  console.ClearWindow();
  DrawEditorHeader(console);
  InUseNote note(program);

  console.SetTextWindow(6, 22);
  console.SetColour(12);
  // Three printed items: each one that does not fit on the rest of the row
  // starts on the next, as the console prints items.
  console.PrintText("This will destroy ", LineEnd::No);
  console.PrintText(program.ConfigFileName, LineEnd::No);
  console.PrintText(" if it already exists, continue", LineEnd::No);
  if (InCapitals(console.PromptText("")) == "N") {
    console.SetTextWindow(1, 25);
    note.Clear();
    return;
  }

  // A device cannot stand in for the old file: the first open makes nothing
  // to delete, so the delete fails here, before any question.
  if (program.files.NamesDevice(program.ConfigFileName)) {
    program.files.OpenFile(1, program.ConfigFileName, FileMode::ForAppend);
    program.files.CloseFile(1);
    program.files.DeleteFiles(program.ConfigFileName);
  }

  // The new content goes to a scratch file beside the old one and replaces
  // it only once complete: a break or a failure during the questions leaves
  // the old file as it was. Opening it here still fails at once for a name
  // that cannot be written.
  program.files.OpenReplacement(1, program.ConfigFileName);
  AskConfigurationFields(program);
  console.SetTextWindow(1, 25);
  for (const std::string_view line : NewFileTrailer())
    program.files.WriteText(1, line, LineEnd::Yes);
  // Held while the new file goes in: a pick another kelvor process is
  // making then lands before it, not on top of it. A file that is not there
  // yet has no picks to wait for, and must not be made by the lock.
  FileStamp existing;
  const bool exists = program.files.StampOf(program.ConfigFileName, existing);
  if (exists) program.files.OpenLocked(2, program.ConfigFileName);
  program.files.CommitReplacement(1);
  if (exists) program.files.CloseFile(2);
  note.Clear();
}

}  // namespace kelvor
