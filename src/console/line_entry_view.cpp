/*
 * Lays the entry out as one run of cells wrapping at column 80 and repaints it whole on each Draw.
 * Place may scroll the window, and then lowers start_row_ so that the start moves up with the
 * text, even above the window. Close relies on the start_row_ left by the last Draw.
 */
#include "console/line_entry_view.h"

#include <algorithm>
#include <cstdint>

namespace kelvor {

LineEntryView::LineEntryView(Screen& screen)
    : screen_(screen), wrapped_before_(screen.PendingWrap()) {
  // CursorRow still names the full row here, so the line feed must come before the start is read.
  if (wrapped_before_) screen_.LineFeed();
  start_row_ = screen_.CursorRow();
  start_column_ = screen_.CursorColumn();
}

std::pair<int, int> LineEntryView::Place(std::size_t index) {
  // From start column 79, index 3 gives offset 81: one row down, column 2.
  const int offset = start_column_ - 1 + static_cast<int>(index);
  int row = start_row_ + offset / kScreenColumns;
  while (row > screen_.WindowBottom()) {
    screen_.ScrollWindow();
    --start_row_;
    --row;
  }
  return {row, offset % kScreenColumns + 1};
}

void LineEntryView::Draw(const LineEditor& editor) {
  const std::string& entry = editor.Text();
  const std::size_t cells = std::max(shown_, entry.size());
  for (std::size_t index = 0; index < cells; ++index) {
    const auto [row, column] = Place(index);
    if (row < screen_.WindowTop()) continue;  // scrolled out of the window
    const char c = index < entry.size() ? entry[index] : ' ';
    screen_.CellAt(row, column) = Cell{static_cast<std::uint8_t>(c), screen_.CurrentAttribute()};
  }
  shown_ = entry.size();
  // This can scroll once more when the entry fills the bottom row; the cells already drawn move up
  // with it.
  const auto [row, column] = Place(editor.Position());
  screen_.PlaceCursor(row, column);
  Video& video = screen_.GetVideo();
  video.cursor_visible = true;
  video.cursor_shape = editor.InsertMode() ? CursorShape::Block : CursorShape::Underline;
}

void LineEntryView::Close(const LineEditor& editor) {
  const std::size_t size = editor.Text().size();
  const int end_offset = start_column_ - 1 + static_cast<int>(size);
  // An entry that ends in column 80, and an empty one after a prompt that
  // did, leave the pending-wrap state: the line end that follows goes one
  // row down, not two.
  if (size != 0 && end_offset % kScreenColumns == 0) {
    // 80 characters from column 1 give offset 80, so the cursor goes to column 81 of the start
    // row.
    screen_.PlaceCursor(std::max(start_row_ + end_offset / kScreenColumns - 1, screen_.WindowTop()),
                        kScreenColumns + 1);
  } else if (size == 0 && wrapped_before_) {
    screen_.PlaceCursor(std::max(start_row_ - 1, screen_.WindowTop()), kScreenColumns + 1);
  }
  HideCursor();
}

void LineEntryView::HideCursor() {
  screen_.GetVideo().cursor_visible = false;
}

}  // namespace kelvor
