/*
 * Places, shows and blanks a note on row 25.
 */
#include "console/bottom_row_note.h"

#include <string>

namespace kelvor {
namespace {

constexpr int kRow = 25;

}  // namespace

int CentredNoteColumn(std::size_t width) {
  // A width of 10 gives column 36 and fills 36 to 45; a width of 80 gives column 1.
  return 41 - static_cast<int>(width / 2);
}

void ShowBottomRowNote(Console& console, int column, std::string_view text, int colour) {
  console.SetColour(colour, 0);
  console.MoveCursor(kRow, column);
  // A line end here would scroll the text window.
  console.PrintText(text, LineEnd::No);
  console.SetColour(15, 0);
}

void BlankBottomRowNote(Console& console, int column, std::size_t width) {
  console.SetColour(15, 0);
  console.MoveCursor(kRow, column);
  console.PrintText(std::string(width, ' '), LineEnd::No);
}

}  // namespace kelvor
