/*
 * Maps a DOS attribute to a terminal style by colour count: from 16 up brightness is a colour,
 * from 8 it is bold, and below that backgrounds other than black become reverse.
 */
#include "platform/terminal/colours.h"

#include <array>

namespace kelvor {
namespace {

// DOS has blue in bit 0 and red in bit 2, terminals the reverse: 1 becomes 4, and 12 becomes 9
// with the bright bit kept.
constexpr std::array<int, 8> kTerminalForDos = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

int TerminalColourForDos(int dos_colour) {
  const int base = kTerminalForDos[static_cast<std::size_t>(dos_colour & 7)];
  return (dos_colour & 8) ? base + 8 : base;
}

CellStyle StyleForAttribute(std::uint8_t attribute, int colours) {
  const int dos_foreground = attribute & 0x0F;
  const int dos_background = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  if (colours >= 16) {
    style.foreground = TerminalColourForDos(dos_foreground);
    style.background = TerminalColourForDos(dos_background);
  } else if (colours >= 8) {
    // The bright half needs colours 8-15; bold is how such terminals show it.
    style.foreground = TerminalColourForDos(dos_foreground & 7);
    style.background = TerminalColourForDos(dos_background);
    style.bold = dos_foreground >= 8;
  } else {
    style.foreground = 7;
    style.hidden = dos_foreground == 0 && dos_background == 0;
    style.background = 0;
    style.bold = dos_foreground >= 8;
    style.reverse = dos_background != 0;
  }
  // With 8 colours, attribute 08h would be black on black; it is drawn as dim white instead.
  if (colours >= 8 && style.foreground == 0 && style.background == 0) {
    style.hidden = dos_foreground == 0;
    style.dim = dos_foreground == 8;
    style.bold = false;
    style.foreground = 7;
  }
  return style;
}

}  // namespace kelvor
