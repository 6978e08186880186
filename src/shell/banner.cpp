#include "shell/banner.h"

#include <string_view>

namespace kelvor {
namespace {

// Letters three rows high, written with these stand-ins for the line
// characters: - horizontal, | vertical, and the corners and tees by where
// their arms point (r = ┌, 7 = ┐, L = └, J = ┘, T = ┬, ^ = ┴, [ = ├, ] = ┤,
// + = ┼).
struct Letter {
  char name;
  // The three rows of a letter must be equally wide, or the letters after it no longer line up
  // from row to row.
  std::string_view rows[3];
};

// clang-format off
constexpr Letter kLetters[] = {
  {'A', {"r-7", "[-]", "^ ^"}},
  {'B', {"r-7", "[-]", "L-J"}},
  {'D', {"T-7", "| |", "^-J"}},
  {'E', {"r--", "[- ", "L--"}},
  {'F', {"r--", "[- ", "^  "}},
  {'I', {"T", "|", "^"}},
  {'L', {"T  ", "|  ", "L--"}},
  {'N', {"r7 T", "|| |", "^L-J"}},
  {'O', {"r-7", "| |", "L-J"}},
  {'P', {"r-7", "[-J", "^  "}},
  {'Q', {"r-7", "| |", "L-+"}},
  {'R', {"r-7", "[TJ", "^L-"}},
  {'S', {"r--", "L-7", "--J"}},
  {'U', {"T T", "| |", "L-J"}},
};
// clang-format on

char LineCharacter(char stand_in) {
  switch (stand_in) {
    case '-':
      return '\xC4';
    case '|':
      return '\xB3';
    case 'r':
      return '\xDA';
    case '7':
      return '\xBF';
    case 'L':
      return '\xC0';
    case 'J':
      return '\xD9';
    case 'T':
      return '\xC2';
    case '^':
      return '\xC1';
    case '[':
      return '\xC3';
    case ']':
      return '\xB4';
    case '+':
      return '\xC5';
    default:
      return ' ';
  }
}

const Letter& LetterFor(char name) {
  for (const Letter& letter : kLetters) {
    if (letter.name == name) return letter;
  }
  // A character without an entry is drawn as an A, so a new word needs its letters in the table
  // first.
  return kLetters[0];
}

void AppendWord(std::string_view word, int indent, std::string* rows) {
  for (int row = 0; row < 3; ++row) {
    // Replaces whatever the row held; `rows` must point at three strings.
    rows[row].assign(static_cast<std::size_t>(indent), ' ');
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (i > 0) rows[row].push_back(' ');
      for (const char c : LetterFor(word[i]).rows[row]) rows[row].push_back(LineCharacter(c));
    }
  }
}

}  // namespace

std::array<std::string, 6> BannerRows() {
  std::array<std::string, 6> rows;
  AppendWord("QUIBENDORF", 10, &rows[0]);
  AppendWord("PROFESSIONAL", 5, &rows[3]);
  // For a row of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

}  // namespace kelvor
