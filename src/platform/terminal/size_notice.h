// What a terminal too small for the screen shows instead of it.
#pragma once

#include <string>
#include <vector>

namespace kelvor {

// The notice for a terminal of `columns` x `rows`: the size needed and the
// size it has, how to get the size, and how to quit. Broken into lines that
// fit the width and cut to the rows; on few rows the spacing goes first, then
// the middle, while the first line and the last ("Ctrl+C quits.") stay.
std::vector<std::string> SizeNoticeLines(int columns, int rows);

}  // namespace kelvor
