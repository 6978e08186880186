/*
 * Paints the title page from top to bottom, then waits for a key and takes it out of the keyboard,
 * so that it cannot act as a choice in the menu drawn next.
 */
#include "shell/banner.h"
#include "shell/screens.h"

namespace kelvor {
void ShowTitleScreen(Program& program) {
  Console& console = program.console;
  console.SetScreen(0);
  console.SetColour(15, 0);
  console.SetTextWindow(1, 24);
  console.ClearWindow();

  PrintAt(console, 4, 4, 11, BoxTop());
  const auto banner = BannerRows();
  // Six rows, 5 to 10, fill the space between the box edges on 4 and 11.
  for (int row = 0; row < 6; ++row) PrintAt(console, 5 + row, 1, 9, banner[row]);
  PrintAt(console, 11, 4, 11, BoxBottom());
  PrintAt(console, 12, 4, 11, BoxTop());
  PrintAt(console, 13, 18, 15, "Quibendorf Professional Configuration Editor");
  PrintAt(console, 14, 27, 14, "Written By: ", LineEnd::No);
  PrintAt(console, 14, 39, 10, "Ardel Vostrikan");
  PrintAt(console, 15, 28, 13, "\xFE ", LineEnd::No);
  PrintAt(console, 15, 30, 15, "Torvi Software Design", LineEnd::No);
  PrintAt(console, 15, 51, 13, " \xFE");
  PrintAt(console, 16, 4, 11, BoxBottom());

  console.WaitForInput();
  (void)console.ReadKeyNoWait();
}

}  // namespace kelvor
