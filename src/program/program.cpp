/*
 * Small screen helpers: the rules of a box, printing at a place in a colour, and turning off the
 * menu's key traps.
 */
#include "program/program.h"

namespace kelvor {

namespace {
std::string Rule(char left, char right) {
  std::string rule(1, left);
  // With a corner at each end, 1 + 72 + 1 makes the 74 characters.
  rule.append(72, '\xC4');
  rule.push_back(right);
  return rule;
}
}  // namespace

std::string BoxTop() {
  return Rule('\xD6', '\xB7');
}
std::string BoxBottom() {
  return Rule('\xD3', '\xBD');
}

void PrintAt(Console& console, int row, int column, int colour, std::string_view text,
             LineEnd line_end) {
  console.MoveCursor(row, column);
  console.SetColour(colour);
  console.PrintText(text, line_end);
}

void DisableMenuTraps(Console& console) {
  for (int slot = kMenuFirstSlot; slot <= kMenuLastSlot; ++slot) console.DisableTrap(slot);
}

}  // namespace kelvor
