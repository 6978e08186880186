/*
 * Turns printed text into cells of the active page and keeps the cursor, text window and colour
 * that printing uses. PrintText passes each character to PutCharacter, which either writes a cell
 * or carries out a control code. A full row leaves the cursor at column 81, and the line feed
 * waits for the next character or line end. Rows and columns count from 1 here and from 0 in
 * Video, which gets the cursor only through SyncCursor. Calls that check their arguments do so
 * before changing any state.
 */
#include "console/screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/error.h"

namespace kelvor {
namespace {

// The report's address names the check that failed, not this helper.
void Require(bool condition, std::source_location where = std::source_location::current()) {
  if (!condition) RaiseError(error::kIllegalFunctionCall, where);
}

bool ValidPage(int page) {
  return page >= 0 && page < kVideoPages;
}

}  // namespace

Screen::Screen(std::function<void()> ring_bell) : ring_bell_(std::move(ring_bell)) {}

void Screen::SetScreen(int mode, int active_page, int visible_page) {
  Require(mode == 0);
  if (active_page < 0 && visible_page < 0) return;  // already in text mode: nothing changes
  // An active page given alone is shown too, while a visible page given alone leaves the active
  // one as it was.
  if (active_page >= 0 && visible_page < 0) visible_page = active_page;
  if (active_page < 0) active_page = video_.active_page;
  Require(ValidPage(active_page) && ValidPage(visible_page));
  video_.active_page = active_page;
  video_.visible_page = visible_page;
}

void Screen::CopyPage(int source, int target) {
  Require(ValidPage(source) && ValidPage(target) && source != target);
  video_.PageCells(target) = video_.PageCells(source);
}

void Screen::SetTextWindow(int top, int bottom) {
  Require(top >= 1 && top <= bottom && bottom <= kScreenRows);
  window_top_ = top;
  window_bottom_ = bottom;
  // The cursor must enter the new window: LineFeed scrolls only from the window's bottom row or
  // row 25, so a cursor left between them would run on down the screen.
  row_ = top;
  column_ = 1;
}

void Screen::ClearWindow() {
  for (int row = window_top_; row <= window_bottom_; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      CellAt(row, column) = Cell{' ', attribute_};
    }
  }
  row_ = window_top_;
  column_ = 1;
}

void Screen::SetColour(int foreground, int background) {
  Require(foreground >= 0 && foreground <= 31);
  Require(background >= -1 && background <= 15);
  // Backgrounds 8 to 15 fold onto 0 to 7, and foregrounds from 16 set bit 7: colours 20 and 9 give
  // 4 + 16 + 128 = 148.
  const int back = background < 0 ? (attribute_ >> 4) & 7 : background & 7;
  attribute_ =
      static_cast<std::uint8_t>((foreground & 15) + 16 * back + (foreground >= 16 ? 128 : 0));
}

void Screen::MoveCursor(int row, int column) {
  // Row 25 stays reachable below a window that ends above it, as the initial window of rows 1 to
  // 24 does.
  const bool row_allowed = (row >= window_top_ && row <= window_bottom_) ||
                           (row == kScreenRows && window_bottom_ < kScreenRows);
  Require(row_allowed && column >= 1 && column <= kScreenColumns);
  row_ = row;
  column_ = column;
}

int Screen::CursorColumn() const {
  return column_ > kScreenColumns ? 1 : column_;
}

int Screen::ScreenCharAt(int row, int column) const {
  Require(row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns);
  const std::uint8_t code = video_.At(video_.active_page, row - 1, column - 1).character;
  return code == 0 ? 32 : code;
}

void Screen::PrintText(std::string_view text, LineEnd line_end) {
  // An item that does not fit on the rest of the row starts on the next one.
  const int columns_left = kScreenColumns - (column_ - 1);
  // At column 71 ten columns are left: 10 characters stay on the row, 11 start the next one.
  // Control codes count as characters here. Text longer than a whole row still wraps in
  // WriteCharacterCell.
  if (column_ != 1 && static_cast<int>(text.size()) > columns_left) LineFeed();
  for (const char c : text) PutCharacter(static_cast<std::uint8_t>(c));
  if (line_end == LineEnd::Yes) LineFeed();
}

void Screen::PrintInteger(int value, LineEnd line_end) {
  std::string text = value < 0 ? "-" : " ";
  text += std::to_string(value < 0 ? -static_cast<long>(value) : static_cast<long>(value));
  text += ' ';
  PrintText(text, line_end);
}

void Screen::PutCharacter(std::uint8_t character) {
  // These are the codes DoControl handles; one added there has no effect until it is listed here
  // too.
  switch (character) {
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 28:
    case 29:
    case 30:
    case 31:
      DoControl(character);
      return;
    default:
      WriteCharacterCell(character);
  }
}

void Screen::WriteCharacterCell(std::uint8_t character) {
  // Wrapping this late lets a line end after exactly 80 characters go down one row, not two.
  if (column_ > kScreenColumns) LineFeed();
  CellAt(row_, column_) = Cell{character, attribute_};
  ++column_;
}

void Screen::DoControl(std::uint8_t character) {
  switch (character) {
    case 7:
      ring_bell_();
      break;
    case 8:
      if (column_ > 1) {
        // From column 81 this erases column 80, the last character printed; at column 1 nothing
        // happens.
        column_ = std::min(column_, kScreenColumns + 1) - 1;
        CellAt(row_, column_) = Cell{' ', attribute_};
      }
      break;
    case 9:
      // Writes at least one blank and stops at columns 9, 17 and so on, so a tab at column 9 goes
      // to 17.
      do {
        WriteCharacterCell(' ');
      } while (column_ <= kScreenColumns && (column_ - 1) % 8 != 0);
      break;
    case 10:
    // Each of the two codes ends the line, so a CR LF pair goes down two rows.
    case 13:
      LineFeed();
      break;
    case 11:
      row_ = window_top_;
      column_ = 1;
      break;
    case 12:
      ClearWindow();
      break;
    case 28:
      column_ = std::min(column_ + 1, kScreenColumns);
      break;
    case 29:
      // Column 81 counts as 80 here, so the cursor lands on 79, where code 8 would land on 80.
      column_ = std::max(std::min(column_, kScreenColumns) - 1, 1);
      break;
    case 30:
      row_ = std::max(row_ - 1, window_top_);
      break;
    case 31:
      row_ = std::min(row_ + 1, window_bottom_);
      break;
    default:
      break;
  }
}

void Screen::LineFeed() {
  column_ = 1;
  // A line feed on row 25 below the window scrolls the window and brings the cursor back to its
  // bottom row.
  if (row_ == window_bottom_ || (row_ == kScreenRows && window_bottom_ < kScreenRows)) {
    row_ = window_bottom_;
    ScrollWindow();
  } else {
    ++row_;
  }
}

void Screen::ScrollWindow() {
  Page& page = video_.PageCells(video_.active_page);
  const auto row_start = [&](int row) { return page.begin() + (row - 1) * kScreenColumns; };
  // The ranges overlap, which a forward copy allows because the target starts first. In a window
  // of one row nothing is copied and the row is just blanked. The cursor is left to the caller.
  std::copy(row_start(window_top_ + 1), row_start(window_bottom_ + 1), row_start(window_top_));
  std::fill(row_start(window_bottom_), row_start(window_bottom_ + 1), Cell{' ', attribute_});
}

void Screen::SyncCursor() {
  video_.cursor_row = row_ - 1;
  // Column 81 has no cell, so the pending-wrap cursor is shown on column 80.
  video_.cursor_column = std::min(column_, kScreenColumns) - 1;
}

void Screen::PlaceCursor(int row, int column) {
  row_ = row;
  column_ = column;
}

void Screen::RestoreStartup() {
  video_.active_page = startup_active_page_;
  video_.visible_page = startup_visible_page_;
  video_.cursor_visible = false;
}

}  // namespace kelvor
