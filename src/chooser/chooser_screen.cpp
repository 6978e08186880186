/*
 * Paints the chooser on the console from the state passed in, which it does not change.
 * SetUpChooserScreen comes first, as the later calls fill the insides of its frames and draw
 * scroll bars over their edges. Both lists are redrawn whole at each call. The highlight bars only
 * recolour cells already on the screen, so they go on after the list has been drawn.
 */
#include "chooser/chooser_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chooser/screen_layout.h"

namespace kelvor {

namespace {

constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kLightShade = '\xB0';
constexpr char kFullBlock = '\xDB';

using layout::kDirectoryColumn;
using layout::kGridColumnStep;
using layout::kGridFirstColumn;
constexpr int kGridFirstRow = layout::kFirstListRow;

// Rounds halves to the even neighbour, as the thumbs need.
int RoundHalfEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

void PrintAt(Console& console, int row, int column, std::string_view text, LineEnd line_end) {
  console.MoveCursor(row, column);
  console.PrintText(text, line_end);
}

}  // namespace

void DrawBox(Console& console, int left, int top, int right, int bottom) {
  console.SetColour(9);
  // right must be greater than left, as the width is turned unsigned. Columns 1 to 80 give 78 rule
  // characters, and the two corners make up 80.
  const std::string rule(static_cast<std::size_t>(right - left - 1), kHorizontal);
  PrintAt(console, top, left, kTopLeft + rule + kTopRight, LineEnd::No);
  PrintAt(console, bottom, left, kBottomLeft + rule + kBottomRight, LineEnd::No);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    PrintAt(console, row, left, std::string(1, kVertical), LineEnd::No);
    PrintAt(console, row, right, std::string(1, kVertical), LineEnd::No);
  }
}

void RecolourSpan(Console& console, int start_column, int row, int width) {
  // The caller sets the new colour first; the text is read back from the screen, so no list is
  // needed here.
  for (int column = start_column; column <= start_column + width - 1; ++column) {
    const char shown = static_cast<char>(console.ScreenCharAt(row, column));
    PrintAt(console, row, column, std::string(1, shown), LineEnd::No);
  }
}

void SetUpChooserScreen(Console& console) {
  console.SetScreen(0, 1, 1);
  console.ClearWindow();
  console.SetColour(14, 0);
  DrawBox(console, 1, 1, 80, 24);
  DrawBox(console, 5, 7, 58, 22);
  DrawBox(console, 60, 7, 75, 22);
  DrawBox(console, 17, 2, 32, 4);
  console.SetColour(11);
  // Written after the frames because it covers part of the outer frame's top line.
  PrintAt(console, 1, 29, " Choose Configuration File ", LineEnd::Yes);
  PrintAt(console, 3, 5, "File Name:", LineEnd::Yes);
  PrintAt(console, 6, 29, "Files", LineEnd::Yes);
  PrintAt(console, 6, 62, "Directories", LineEnd::Yes);
}

void DrawFileGrid(Console& console, const ChooserState& state) {
  // Drawn on page 2 and copied to page 1 in one step, so a scroll never shows
  // half a grid.
  console.SetScreen(0, 2, 1);
  console.SetColour(15, 0);
  // Page 2 takes over the frames and the directory list first, since the copy back at the end
  // replaces page 1.
  console.CopyPage(1, 2);
  const std::string blank(12, ' ');
  for (int display = 0; display < kDisplayColumns; ++display) {
    const int screen_column = kGridFirstColumn + kGridColumnStep * display;
    for (int grid_row = 0; grid_row < kGridRows; ++grid_row) {
      // Wipes a longer name left from before; past the grid's last column GridText gives a blank
      // text and the cell stays empty.
      PrintAt(console, kGridFirstRow + grid_row, screen_column, blank, LineEnd::Yes);
      PrintAt(console, kGridFirstRow + grid_row, screen_column,
              state.GridText(state.file_top + display, grid_row), LineEnd::Yes);
    }
  }
  PrintAt(console, 22, 7, std::string(50, kLightShade), LineEnd::Yes);
  // Maps the first column shown to the 50 cells from 7 to 56: file_top 1 with a last column of 2
  // gives 24.5 + 7 = 31.5, rounded to the even 32. A last column of 0 would divide by zero, so the
  // thumb then stays at the left end.
  const int thumb =
      state.last_file_column == 0
          ? 7
          : RoundHalfEven(static_cast<double>(state.file_top) / state.last_file_column * 49 + 7);
  PrintAt(console, 22, thumb, std::string(1, kFullBlock), LineEnd::No);
  console.CopyPage(2, 1);
  console.SetScreen(0, 1, 1);
  console.SetColour(15, 0);
}

void DrawDirectoryList(Console& console, const ChooserState& state) {
  // Wide enough for a subdirectory's name with its extension.
  const std::string blank(kDirectoryNameLength, ' ');
  for (int line = 0; line < kDisplayLines; ++line) {
    PrintAt(console, kGridFirstRow + line, kDirectoryColumn, blank, LineEnd::No);
    PrintAt(console, kGridFirstRow + line, kDirectoryColumn,
            state.DirectoryEntry(state.directory_top + line), LineEnd::Yes);
  }
  for (int row = 8; row <= 21; ++row) {
    PrintAt(console, row, 75, std::string(1, kLightShade), LineEnd::Yes);
  }
  // The same over rows 8 to 21: directory_top 1 with a last entry of 2 gives 6.5 + 8 = 14.5,
  // rounded to the even 14.
  const int thumb =
      state.directory_last <= 0
          ? 8
          : RoundHalfEven(static_cast<double>(state.directory_top) / state.directory_last * 13 + 8);
  PrintAt(console, thumb, 75, std::string(1, kFullBlock), LineEnd::Yes);
}

void ShowFileBar(Console& console, const ChooserState& state) {
  console.SetColour(10, 1);
  RecolourSpan(console, layout::kFileBarStart + kGridColumnStep * state.column,
               kGridFirstRow + state.row, layout::kFileBarWidth);
  console.SetColour(15, 0);
}

// Call it before row or column changes, as they tell which cells to restore.
void HideFileBar(Console& console, const ChooserState& state) {
  console.SetColour(15, 0);
  RecolourSpan(console, layout::kFileBarStart + kGridColumnStep * state.column,
               kGridFirstRow + state.row, layout::kFileBarWidth);
}

// Leaves 13 on 4 set, unlike ShowFileBar, which goes back to 15 on 0.
void ShowDirectoryBar(Console& console, const ChooserState& state) {
  console.SetColour(13, 4);
  RecolourSpan(console, layout::kDirectoryBarStart, kGridFirstRow + state.row,
               layout::kDirectoryBarWidth);
}

void HideDirectoryBar(Console& console, const ChooserState& state) {
  console.SetColour(15, 0);
  RecolourSpan(console, layout::kDirectoryBarStart, kGridFirstRow + state.row,
               layout::kDirectoryBarWidth);
}

}  // namespace kelvor
