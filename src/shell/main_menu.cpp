#include "chooser/pick_config_file.h"
#include "conference/add_paths.h"
#include "config/create_configuration.h"
#include "shell/screens.h"

namespace kelvor {
namespace {

void MenuEntry(Console& console, int row, std::string_view key, std::string_view text) {
  // No line end here, so the cursor stays behind the six characters of the key and the text starts
  // in column 29.
  PrintAt(console, row, 23, 12, key, LineEnd::No);
  console.SetColour(11);
  console.PrintText(text, LineEnd::Yes);
}

}  // namespace

void MainMenu(Program& program) {
  Console& console = program.console;
  console.SetTextWindow(1, 24);
  console.ClearWindow();

  PrintAt(console, 3, 4, 9, BoxTop());
  PrintAt(console, 17, 4, 9, BoxBottom());
  PrintAt(console, 4, 23, 15, "Quibendorf Pro Configuration Editor");
  MenuEntry(console, 7, "1 ->  ", "Create a new Configuration");
  MenuEntry(console, 9, "* ->  ", "Edit an existing Configuration");
  MenuEntry(console, 11, "3 ->  ", "Add Path's only");
  MenuEntry(console, 13, "4 ->  ", "Exit to Dos");
  PrintAt(console, 15, 23, 10, "Enter Selection: ", LineEnd::No);
  console.SetColour(14);

  for (int key = 1; key <= 4; ++key) {
    console.DefineTrapKey(MenuSlotOfKey(key), 0, key + 1);  // scan codes 2-5: keys 1-4
    console.EnableTrap(MenuSlotOfKey(key));
  }
  // Each operation ends by drawing the menu afresh. The handler returns after
  // that, so the menu loop does not grow with the operations it runs.
  console.SetTrapHandler(MenuSlotOfKey(1), [&program] {
    CreateConfiguration(program);
    MainMenu(program);
  });
  // Key 2 rewrote the PC's video memory: every cell reaches the screen, so
  // whatever another program wrote over the menu is gone.
  console.SetTrapHandler(MenuSlotOfKey(2), [&program] {
    program.console.GetTerminal().Repaint();
    MainMenu(program);
  });
  console.SetTrapHandler(MenuSlotOfKey(3), [&program] {
    AddPaths(program);
    MainMenu(program);
  });
  console.SetTrapHandler(MenuSlotOfKey(4), [&program] { ExitToDos(program); });
}

void ExitToDos(Program& program) {
  program.console.SetTextWindow(1, 25);
  // EndProgram must not come back: screens.h declares this function [[noreturn]].
  program.console.EndProgram();
}

}  // namespace kelvor
