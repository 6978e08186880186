// Where a line entry stands on the screen: its cells from the cursor where
// it started, over as many rows as it takes, scrolling the window when it
// grows past the bottom row, and the entry cursor shown in the mode's shape.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "console/line_editor.h"
#include "console/screen.h"

namespace kelvor {

class LineEntryView {
 public:
  // The entry starts at the cursor; from the pending-wrap state, on the
  // next row.
  explicit LineEntryView(Screen& screen);

  // Draws the entry's cells (and blanks where a longer one stood) and puts
  // the cursor at the entry cursor.
  void Draw(const LineEditor& editor);
  // The same after an edit, drawing only the cells it changed: a paste of a
  // few thousand keys costs a cell or two per key, not the whole entry.
  void Draw(const LineEditor& editor, const EditResult& edit);
  // The cursor behind the entry, as if it had been printed, and hidden.
  void Close(const LineEditor& editor);
  void HideCursor();

 private:
  // Screen row and column (from 1) of entry cell `index`, scrolling the
  // window while that cell would lie below it.
  std::pair<int, int> Place(std::size_t index);
  // Draws entry cells `from` up to `to` (not included) and the cursor.
  void DrawCells(const LineEditor& editor, std::size_t from, std::size_t to);

  Screen& screen_;
  bool wrapped_before_;
  int start_row_ = 1;
  int start_column_ = 1;
  std::size_t shown_ = 0;  // cells the entry took when last drawn
};

}  // namespace kelvor
