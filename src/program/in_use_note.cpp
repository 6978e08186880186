/*
 * Marks the configuration file as in use while the object lives, and shows a note on the bottom
 * row when marking it reports another process. Clear blanks the cells from the column and width
 * kept at drawing; the destructor releases the mark.
 */
#include "program/in_use_note.h"

#include <algorithm>

#include "console/bottom_row_note.h"
#include "files/file_sharing.h"
#include "files/name_parts.h"

namespace kelvor {
namespace {

// The note stands alone on row 25, centred as the chooser's notes are.
constexpr std::size_t kWidestNote = 78;

}  // namespace

std::string InUseNoteText(std::string_view config_file_name, int other_process,
                          std::string_view other_user) {
  std::string text = InCapitals(LastPartOfName(config_file_name)) + " is open in another kelvor";
  if (other_process <= 0) return text;
  text += " (process " + std::to_string(other_process);
  if (!other_user.empty()) text += ", user " + std::string(other_user);
  return text + ")";
}

InUseNote::InUseNote(Program& program) : program_(program) {
  OtherKelvor other;
  // Stored before the early return, so the destructor has it whether or not a note is shown.
  mark_ = program.files.MarkInUse(program.ConfigFileName, other);
  if (other.process == 0) return;
  std::string text = InUseNoteText(program.ConfigFileName, other.process, other.user);
  // Without the min, resize would pad a shorter text with NUL characters to 78.
  text.resize(std::min(text.size(), kWidestNote));
  width_ = text.size();
  column_ = CentredNoteColumn(width_);
  ShowBottomRowNote(program.console, column_, text, 31);
}

InUseNote::~InUseNote() {
  program_.files.ReleaseInUse(mark_);
}

void InUseNote::Clear() {
  if (width_ == 0) return;
  BlankBottomRowNote(program_.console, column_, width_);
  width_ = 0;
}

}  // namespace kelvor
