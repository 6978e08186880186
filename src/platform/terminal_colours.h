// How a PC attribute byte is shown on a terminal with 16, 8 or no colours.
#pragma once

#include <cstdint>

namespace kelvor {

// The terminal's colour index for DOS colour 0-15: the PC counts blue as 1,
// terminals count red as 1, so red and blue (and cyan and brown) swap.
int TerminalColourForDos(int dos_colour);

struct CellStyle {
  int pair = 0;        // colour pair number, 0 when the terminal has no colours
  int foreground = 7;  // terminal colour of the pair
  int background = 0;
  bool bold = false;     // bright foreground on a terminal of 8 colours
  bool blink = false;    // attribute bit 7
  bool reverse = false;  // a background on a terminal without colours
  bool operator==(const CellStyle&) const = default;
};

// The style of `attribute` on a terminal of `colours` colours.
CellStyle StyleForAttribute(std::uint8_t attribute, int colours);

// The number of colour pairs StyleForAttribute hands out for `colours`.
int PairsNeeded(int colours);

}  // namespace kelvor
