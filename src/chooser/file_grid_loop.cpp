/*
 * Runs the keyboard and mouse loop of the file list. Each pass shows the bar, echoes the name
 * under it, waits for input, hides the bar again and acts on one key code; a mouse event is first
 * turned into such a code. The position lives in the shared chooser state: the highlighted grid
 * column is file_top plus column, and row counts within it. Moves that stay among the visible
 * columns only shift the bar, while those that change file_top ask for a redraw.
 */
#include <optional>
#include <string>

#include "chooser/chooser_screen.h"
#include "chooser/mouse_pointing.h"
#include "chooser/navigation.h"
#include "chooser/status_line.h"

namespace kelvor {

namespace {

// The column here counts from the start of the whole grid, not from the leftmost one shown.
struct GridCell {
  int column = 0;
  int row = 0;
  bool operator==(const GridCell&) const = default;
};

// Goes down a column, then to the top of the next: row 11 of column 2 leads to row 0 of column 3.
// It has no upper limit, so callers compare the column with last_file_column.
GridCell After(GridCell cell) {
  if (++cell.row >= kGridRows) {
    cell.row = 0;
    ++cell.column;
  }
  return cell;
}

bool BeginsWith(const ChooserState& state, GridCell cell, char wanted) {
  const std::string& text = state.GridText(cell.column, cell.row);
  return !text.empty() && text.front() == wanted;
}

// Returns true when the grid is to be redrawn.
bool TypeAhead(ChooserState& state, short code) {
  const char wanted = TypeAheadLetter(code);
  const GridCell start{state.file_top + state.column, state.row};

  // Starting one cell past the bar lets a repeated letter step through the names that share it.
  GridCell candidate = After(start);
  while (candidate.column <= state.last_file_column && !BeginsWith(state, candidate, wanted)) {
    candidate = After(candidate);
  }
  // Past the end the search wraps to the first cell and gives up on reaching the bar again,
  // leaving the position unchanged.
  if (candidate.column > state.last_file_column) {
    candidate = {};
    while (candidate != start && candidate.column <= state.last_file_column &&
           !BeginsWith(state, candidate, wanted)) {
      candidate = After(candidate);
    }
    if (candidate == start || candidate.column > state.last_file_column) return false;
  }
  state.file_top = candidate.column;
  state.column = 0;
  state.row = candidate.row;
  return true;
}

void ClampRowInLastColumn(ChooserState& state) {
  if (state.file_top + state.column == state.last_file_column && state.row > state.last_file_row) {
    state.row = state.last_file_row;
  }
}

// Acts on a moving key; returns true when the grid is to be redrawn.
bool Move(ChooserState& state, short code) {
  switch (code) {
    case key_code::kHome:
      state.file_top = 0;
      state.column = 0;
      state.row = 0;
      return true;
    case key_code::kEnd:
      state.file_top = state.last_file_column;
      state.column = 0;
      state.row = state.last_file_row;
      return true;
    case key_code::kDown:
      ++state.row;
      // Clamping comes before the wrap below: in a full last column row 12 goes back to 11, so the
      // bar cannot run past the last file.
      ClampRowInLastColumn(state);
      if (state.row > kGridRows - 1) {
        state.row = 0;
        if (++state.column > kDisplayColumns - 1) {
          state.column = kDisplayColumns - 1;
          ++state.file_top;
          return true;
        }
      }
      return false;
    case key_code::kUp:
      if (--state.row < 0) {
        if (state.file_top + state.column == 0) {
          state.row = 0;
        } else {
          state.row = kGridRows - 1;
          if (--state.column < 0) {
            state.column = 0;
            --state.file_top;
            return true;
          }
        }
      }
      return false;
    case key_code::kLeft:
      if (--state.column < 0) {
        state.column = 0;
        if (state.file_top == 0) {
          state.row = 0;
        } else {
          --state.file_top;
          return true;
        }
      }
      return false;
    case key_code::kRight:
      ++state.column;
      if (state.file_top + state.column > state.last_file_column) {
        // With file_top 4, column 1 and last column 5, Right would reach column 6; the bar stays
        // in column 5 and drops to its last file.
        state.column = state.last_file_column - state.file_top;
        state.row = state.last_file_row;
      }
      ClampRowInLastColumn(state);
      if (state.column > kDisplayColumns - 1) {
        state.column = kDisplayColumns - 1;
        ++state.file_top;
        ClampRowInLastColumn(state);
        return true;
      }
      return false;
    default:
      return IsTypeAheadKey(code) && TypeAhead(state, code);
  }
}

}  // namespace

ChooserStatus FileGridLoop(Program& program, ChooserState& state, std::string& result) {
  Console& console = program.console;
  if (state.file_restore) {
    state.column = state.saved_file_column;
    state.row = state.saved_file_row;
  } else {
    state.column = 0;
    state.row = 0;
  }

  while (true) {
    ShowFileBar(console, state);
    result = state.GridText(state.file_top + state.column, state.row);
    console.MoveCursor(3, 19);
    // Blanks out the previous name, whose tail would otherwise show behind a shorter one.
    console.PrintText(std::string(13, ' '), LineEnd::Yes);
    console.MoveCursor(3, 19);
    console.PrintText(result, LineEnd::Yes);
    ShowHostNameOf(program, state, result);
    std::optional<MouseEvent> mouse;
    short code = ReadChooserInput(state, console, mouse);
    // Must precede PointAt and Move, which change the position the bar is erased from.
    HideFileBar(console, state);
    if (mouse) code = PointAt(state, *mouse);

    switch (code) {
      case key_code::kEsc:
        return Cancelled;
      case key_code::kTab:
        state.saved_file_column = state.column;
        state.saved_file_row = state.row;
        state.file_restore = true;
        state.focus = kDirectoryFocus;
        return SwitchList;
      case key_code::kEnter:
        // A refused file leaves result as the bare name and the loop running; an empty check
        // accepts every file.
        if (state.accepts && !state.accepts(state.ListedPath(result))) {
          console.Beep();
          ShowNotAConfiguration(console, state, result);
          break;
        }
        result = state.ListedPath(result);
        return Chosen;
      default:
        if (Move(state, code)) DrawFileGrid(console, state);
    }
  }
}

}  // namespace kelvor
