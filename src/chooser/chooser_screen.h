// The chooser screen: its frames and titles, the file grid drawn off screen
// and shown in one step, the directory list, the highlight bars, and the
// refresh that lists a directory and draws both lists. Row 25 has a unit of
// its own (status_line.h).
#pragma once

#include "chooser/chooser_state.h"
#include "console/console.h"
#include "program/program.h"

namespace kelvor {

// A single-line frame in foreground 9 (the background stays).
void DrawBox(Console& console, int left, int top, int right, int bottom);
// Writes the characters shown in a span of one row back in the current colour.
void RecolourSpan(Console& console, int start_column, int row, int width);

// Page 1 written and shown, the four frames and the titles.
void SetUpChooserScreen(Console& console);
void DrawFileGrid(Console& console, const ChooserState& state);
void DrawDirectoryList(Console& console, const ChooserState& state);

// Changes to the target path (under the error trap), lists the directory and
// draws both lists.
void RefreshListing(Program& program, ChooserState& state);

// The bars, in their colours; removing them writes the cells in 15 on 0.
void ShowFileBar(Console& console, const ChooserState& state);
void HideFileBar(Console& console, const ChooserState& state);
void ShowDirectoryBar(Console& console, const ChooserState& state);
void HideDirectoryBar(Console& console, const ChooserState& state);

}  // namespace kelvor
