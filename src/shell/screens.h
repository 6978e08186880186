// The title screen and the main menu.
#pragma once

#include "program/program.h"

namespace kelvor {

// Draws the title screen and waits for any key (thrown away).
void ShowTitleScreen(Program& program);

// Clears and draws the menu, defines the key traps 15-18 on the main-keyboard
// digits 1-4, turns them on and attaches their handlers.
void MainMenu(Program& program);

// Key 4: the normal end.
[[noreturn]] void ExitToDos(Program& program);

}  // namespace kelvor
