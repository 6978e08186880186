// The yardstick of the terminal benchmark: plain ncurses drawing the screens
// kelvor drew, one after another, as an ncurses program would (one colour
// pair per colour, the background black, refresh). It draws the first
// screen at once and each further one when a key arrives, so that the bytes
// of each can be counted; a screen marked for a full redraw is drawn after
// clearok(curscr), as a redraw after a resize is.
//
// The file named on the command line holds the screens: per screen a byte
// (1: full redraw), then rows x columns cells of a code point (4 bytes,
// little-endian), a foreground and a background (terminal colours) and a
// blink byte.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <locale.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Cell {
  wchar_t character = L' ';
  int foreground = 7;
  int background = 0;
  bool blink = false;
};

struct Screen {
  bool redraw = false;
  std::vector<Cell> cells;
};

std::vector<Screen> ReadScreens(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  constexpr std::size_t kCellBytes = 7;
  constexpr std::size_t kScreenBytes = 1 + kRows * kColumns * kCellBytes;
  std::vector<Screen> screens;
  for (std::size_t at = 0; at + kScreenBytes <= bytes.size(); at += kScreenBytes) {
    Screen screen;
    screen.redraw = bytes[at] != 0;
    for (std::size_t cell = 0; cell < kRows * kColumns; ++cell) {
      const unsigned char* p = &bytes[at + 1 + cell * kCellBytes];
      const std::uint32_t code =
          p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
      screen.cells.push_back(Cell{static_cast<wchar_t>(code), p[4], p[5], p[6] != 0});
    }
    screens.push_back(std::move(screen));
  }
  return screens;
}

short Pair(int foreground, int background) {
  return static_cast<short>(1 + (background & 7) * 16 + (foreground & 15));
}

void Draw(const Screen& screen) {
  if (screen.redraw) clearok(curscr, TRUE);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = screen.cells[static_cast<std::size_t>(row * kColumns + column)];
      const wchar_t text[2] = {cell.character, 0};
      cchar_t drawn;
      setcchar(&drawn, text, cell.blink ? A_BLINK : A_NORMAL,
               Pair(cell.foreground, cell.background), nullptr);
      mvadd_wch(row, column, &drawn);
    }
  }
  refresh();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ncurses_screens SCREENS\n");
    return 2;
  }
  const std::vector<Screen> screens = ReadScreens(argv[1]);
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  curs_set(0);
  leaveok(stdscr, TRUE);
  start_color();
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground)
      init_pair(Pair(foreground, background), static_cast<short>(foreground),
                static_cast<short>(background));
  }
  bkgdset(COLOR_PAIR(Pair(7, 0)) | ' ');
  for (std::size_t index = 0; index < screens.size(); ++index) {
    if (index > 0) getch();
    Draw(screens[index]);
  }
  getch();
  endwin();
  return 0;
}
