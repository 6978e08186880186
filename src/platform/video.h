// The PC's colour text display: eight pages of 80x25 cells, the page that is
// written and the page that is shown, and one cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelvor {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kVideoPages = 8;

// A new cell (and so every page of a new Video) is a blank in light grey on
// black.
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

using Page = std::array<Cell, kScreenColumns * kScreenRows>;

enum class CursorShape { Underline, Block };

class Video {
 public:
  // Rows and columns here count from 0.
  Cell& At(int page, int row, int column) { return pages_[page][row * kScreenColumns + column]; }
  const Cell& At(int page, int row, int column) const {
    return pages_[page][row * kScreenColumns + column];
  }
  Page& PageCells(int page) { return pages_[page]; }
  const Page& PageCells(int page) const { return pages_[page]; }

  int active_page = 0;
  int visible_page = 0;
  int cursor_row = 0;
  int cursor_column = 0;
  bool cursor_visible = false;
  CursorShape cursor_shape = CursorShape::Underline;
  int mode = 3;

  // One row of a page as its character codes (code 0 as a blank).
  std::string RowText(int page, int row) const;
  // The whole page as 25 lines of text, for tests.
  std::string ToString(int page) const;

 private:
  std::array<Page, kVideoPages> pages_;
};

}  // namespace kelvor
