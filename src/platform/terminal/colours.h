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
  // Black on black: pair 0 is the terminal's own default colours, so such a
  // cell is drawn as a blank in white on black instead.
  bool hidden = false;
  // Dark grey on black on a terminal of 8 colours: dim white, for the same
  // reason.
  bool dim = false;
  bool operator==(const CellStyle&) const = default;
};

// The style of `attribute` on a terminal of `colours` colours.
CellStyle StyleForAttribute(std::uint8_t attribute, int colours);

// The highest colour pair StyleForAttribute hands out for `colours`.
int PairsNeeded(int colours);

}  // namespace kelvor
