/*
 * Turns the cells of a page into text without their attributes, one code page byte to a cell.
 */
#include "platform/video.h"

namespace kelvor {

std::string Video::RowText(int page, int row) const {
  std::string text;
  text.reserve(kScreenColumns);
  for (int column = 0; column < kScreenColumns; ++column) {
    const std::uint8_t code = At(page, row, column).character;
    text.push_back(static_cast<char>(code == 0 ? ' ' : code));
  }
  return text;
}

std::string Video::ToString(int page) const {
  std::string text;
  // Trailing blanks stay, so the result has 25 x 81 = 2025 characters.
  for (int row = 0; row < kScreenRows; ++row) {
    text += RowText(page, row);
    text.push_back('\n');
  }
  return text;
}

}  // namespace kelvor
