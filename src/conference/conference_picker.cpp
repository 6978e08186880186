#include "conference/conference_picker.h"

#include "conference/conference_files.h"
#include "conference/directory_entry.h"

namespace kelvor {
namespace {

struct ConferenceRecord {
  std::string Name;
  std::string DirListFile;
};

ConferenceRecord ReadConferenceRecord(TextFiles& files) {
  ConferenceRecord record;
  record.Name = files.ReadLine(kReaderFileNumber);
  files.ReadLine(kReaderFileNumber);  // item 30: carried, never used
  record.DirListFile = files.ReadLine(kReaderFileNumber);
  return record;
}

// The position the answer names, or 0 when it names none (no number, one out
// of the list, one beyond the integer range).
int ChosenPosition(const PickerState& state, std::string_view answer) {
  int number = 0;
  try {
    number = NumberFromText(answer);
  } catch (const ProgramError& error) {
    if (error.Number() != error::kOverflow) throw;
    return 0;
  }
  return number >= 1 && number <= state.conference_count ? number : 0;
}

}  // namespace

short NumberFromText(std::string_view text) {
  return TextFiles::IntegerFieldValue(text);
}

void ShowConferencePages(PickerState& state) {
  Console& console = state.program.console;
  TextFiles& files = state.program.files;
  while (files.AtEndOfFile(kReaderFileNumber) == 0) {
    ++state.shown_number;
    ++state.page_count;
    const ConferenceRecord record = ReadConferenceRecord(files);
    console.PrintText(" ", LineEnd::No);
    console.PrintInteger(state.shown_number, LineEnd::No);
    console.PrintText("-> ", LineEnd::No);
    console.PrintText(record.Name, LineEnd::Yes);
    if (state.page_count == kConferencesPerPage) {
      state.page_count = 0;
      ChooseConference(state);
    }
  }
  // The end-of-list prompt offers one last conference; any answer ends the
  // picking.
  ChooseConference(state);
}

void ChooseConference(PickerState& state) {
  Console& console = state.program.console;
  console.SetColour(15);
  for (;;) {
    const std::string answer = console.PromptText(kConferencePrompt);
    // "Y" goes on at once: the colour stays 15 for the rows that follow.
    if (InCapitals(answer) == "Y") return;
    if (LookupConference(state, answer)) break;
    console.Beep();
  }
  console.SetColour(7);
}

bool LookupConference(PickerState& state, std::string_view answer) {
  const int position = ChosenPosition(state, answer);
  if (position == 0) return false;

  TextFiles& files = state.program.files;
  files.CloseFile(kReaderFileNumber);
  files.OpenFile(kReaderFileNumber, kConferenceListFile, FileMode::ForInput);
  ConferenceRecord record;
  for (int searched = 1; searched <= position && files.AtEndOfFile(kReaderFileNumber) == 0;
       ++searched)
    record = ReadConferenceRecord(files);
  files.CloseFile(kReaderFileNumber);

  AddDirectories(state.program, record.Name, record.DirListFile, state.counted);

  files.OpenFile(kReaderFileNumber, kConferenceListFile, FileMode::ForInput);
  state.shown_number = 0;
  return true;
}

}  // namespace kelvor
