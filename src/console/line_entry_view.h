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
  // The cursor behind the entry, as if it had been printed, and hidden.
  void Close(const LineEditor& editor);
  void HideCursor();

 private:
  // Screen row and column (from 1) of entry cell `index`, scrolling the
  // window while that cell would lie below it.
  std::pair<int, int> Place(std::size_t index);

  Screen& screen_;
  bool wrapped_before_;
  int start_row_ = 1;
  int start_column_ = 1;
  std::size_t shown_ = 0;  // cells the entry took when last drawn
};

}  // namespace kelvor
