// The chooser's keyboard loops: the file grid and the directory list, each
// ending with the status that tells the chooser what to do next.
#pragma once

#include <optional>
#include <string>

#include "chooser/chooser_state.h"
#include "console/console.h"
#include "platform/keyboard.h"
#include "program/program.h"

namespace kelvor {

// Key codes the chooser acts on: an extended key is minus its scan code.
namespace key_code {
inline constexpr short kHome = -scan::kHome;
inline constexpr short kUp = -scan::kUp;
inline constexpr short kLeft = -scan::kLeft;
inline constexpr short kRight = -scan::kRight;
inline constexpr short kEnd = -scan::kEnd;
inline constexpr short kDown = -scan::kDown;
inline constexpr short kTab = 9;
inline constexpr short kEnter = 13;
inline constexpr short kEsc = 27;
}  // namespace key_code

// The character code of an ordinary key, or minus the scan code of an
// extended one. Waits (without spinning) until a key arrives. With `mouse`
// given, a mouse event that comes first ends the wait too: it is stored
// there and the result is 0; without it, mouse events are passed over.
// Keys that have come are read before mouse events.
short ReadKeyCode(Console& console, std::optional<MouseEvent>* mouse = nullptr);

// What a loop acts on next: a key the mouse asked for, else ReadKeyCode's
// key code or mouse event.
short ReadChooserInput(ChooserState& state, Console& console, std::optional<MouseEvent>& mouse);

// Digits and letters start a type-ahead search.
bool IsTypeAheadKey(short code);
// The character a type-ahead search looks for: a small letter as a capital.
char TypeAheadLetter(short code);

// `result` holds the highlighted grid text, and on Chosen the full path.
ChooserStatus FileGridLoop(Program& program, ChooserState& state, std::string& result);
ChooserStatus DirectoryListLoop(Program& program, ChooserState& state);

}  // namespace kelvor
