#include "program/in_use_note.h"

#include <algorithm>

#include "files/name_parts.h"

namespace kelvor {
namespace {

// The note stands alone on row 25, centred as the chooser's notes are.
constexpr std::size_t kWidestNote = 78;

}  // namespace

std::string InUseNoteText(std::string_view config_file_name, int other_process) {
  std::string text = InCapitals(LastPartOfName(config_file_name)) + " is open in another kelvor";
  if (other_process > 0) text += " (process " + std::to_string(other_process) + ")";
  return text;
}

InUseNote::InUseNote(Program& program) : program_(program) {
  mark_ = program.files.MarkInUse(program.ConfigFileName, other_);
  if (other_ == 0) return;
  std::string text = InUseNoteText(program.ConfigFileName, other_);
  text.resize(std::min(text.size(), kWidestNote));
  width_ = text.size();
  column_ = 41 - static_cast<int>(width_ / 2);
  Console& console = program.console;
  console.MoveCursor(25, column_);
  console.SetColour(31, 0);
  console.PrintText(text, LineEnd::No);
  console.SetColour(15);
}

InUseNote::~InUseNote() {
  program_.files.ReleaseInUse(mark_);
}

void InUseNote::Clear() {
  if (width_ == 0) return;
  Console& console = program_.console;
  console.SetColour(15, 0);
  console.MoveCursor(25, column_);
  console.PrintText(std::string(width_, ' '), LineEnd::No);
  width_ = 0;
}

}  // namespace kelvor
