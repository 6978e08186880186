// What a terminal too small for the screen shows instead of it.
#pragma once

#include <string>
#include <vector>

namespace kelvor {

// Where the program runs, for advice that works there.
enum class NoticePlace {
  Window,  // a terminal window: its edge, its menu, or xterm's geometry
  Tmux,    // a tmux window, whose status line takes rows of the terminal
};

// Tmux when the program runs inside tmux (TMUX is set), else a window.
NoticePlace NoticePlaceOfThisTerminal();

// The notice for a terminal of `columns` x `rows`: the size needed and the
// size it has, how to get the size where the program runs, and how to quit.
// Broken into lines that fit the width and cut to the rows; on few rows the
// spacing goes first, then the middle, while the first line and the last
// ("Ctrl+C quits.") stay.
std::vector<std::string> SizeNoticeLines(int columns, int rows, NoticePlace place);

// The line that ends a run with keys from a pipe in a terminal too small:
// nobody can resize the terminal for them.
std::string TooSmallForPipedKeys(int columns, int rows);

}  // namespace kelvor
