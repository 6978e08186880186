// How a PC attribute byte is shown on a terminal with 16, 8 or no colours.
#pragma once

#include <cstdint>

namespace kelvor {

// The terminal's colour index for DOS colour 0-15: the PC counts blue as 1,
// terminals count red as 1, so red and blue (and cyan and brown) swap.
int TerminalColourForDos(int dos_colour);

struct CellStyle {
  int foreground = 7;  // terminal colours
  int background = 0;
  bool bold = false;     // bright foreground on a terminal of 8 colours
  bool blink = false;    // attribute bit 7
  bool reverse = false;  // a background on a terminal without colours
  // Black on black shows no glyph: such a cell is drawn as a blank.
  bool hidden = false;
  // Dark grey on a terminal of 8 colours: bold black is black on many of
  // them, dim white is grey.
  bool dim = false;
  bool operator==(const CellStyle&) const = default;
};

// The style of `attribute` on a terminal of `colours` colours.
CellStyle StyleForAttribute(std::uint8_t attribute, int colours);

}  // namespace kelvor
