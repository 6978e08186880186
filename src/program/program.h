// What the shell shares with the operations for the whole run: the console,
// the text files, the DOS services, the configuration file in use and the
// error trap with its flag.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/error.h"
#include "files/text_files.h"
#include "platform/capitals.h"
#include "platform/dos/interrupt.h"

namespace kelvor {

struct Program {
  Console& console;
  TextFiles& files;
  dos::InterruptService& interrupts;
  std::string ConfigFileName = "CATLOG.CFG";
  short ErrorFlag = 0;
};

// The two 74-character rules of the title screen, the menu and the editor.
std::string BoxTop();
std::string BoxBottom();

// Moves to (row, column), sets the foreground and prints: one row of the
// screens' layout tables.
void PrintAt(Console& console, int row, int column, int colour, std::string_view text,
             LineEnd line_end = LineEnd::Yes);

// Runs one step with the error trap armed: an error it raises sets ErrorFlag
// to -1 and the step has no further effect. Breaks and ends pass through.
template <typename Step>
void ErrorTrap(Program& program, Step&& step) {
  try {
    std::forward<Step>(step)();
  } catch (const ProgramError&) {
    program.ErrorFlag = -1;
  }
}

// The main menu's key traps: slot 15 for key 1 up to slot 18 for key 4.
inline constexpr int kMenuFirstSlot = 15;
inline constexpr int kMenuLastSlot = 18;
constexpr int MenuSlotOfKey(int key) {
  return kMenuFirstSlot + key - 1;
}

// The main menu's key traps, turned off with their pending presses
// discarded; the operations of keys 1 and 3 start with this.
void DisableMenuTraps(Console& console);

}  // namespace kelvor
