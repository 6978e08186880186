// The curses key codes of the running terminal, each with its PC key.
#pragma once

#include <map>

#include "platform/keyboard.h"

namespace kelvor {

// Looks the keys of the tables up in the terminal's description and teaches
// curses the sequences it does not know. Call after keypad() is on.
std::map<int, KeyEvent> LearnKeyCodes();

}  // namespace kelvor
