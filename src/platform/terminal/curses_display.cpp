#include "platform/terminal/curses_display.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "platform/terminal/signals.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal.h"

namespace kelvor {
namespace {

// How long a terminal asked to become 80x25 is given to answer.
constexpr auto kResizeAnswerTime = std::chrono::milliseconds(200);

}  // namespace

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

void CursesDisplay::Present(const Video& video) {
  frame_ = Frame{.cells = video.PageCells(video.visible_page),
                 .cursor_visible = video.cursor_visible,
                 .cursor_row = video.cursor_row,
                 .cursor_column = video.cursor_column,
                 .cursor_shape = video.cursor_shape};
  Draw(false);
}

void CursesDisplay::SetCursorVisible(std::string& out, bool visible) {
  const int wanted = visible ? 1 : 0;
  if (cursor_visibility_ == wanted) return;
  output_.CursorVisible(out, visible);
  cursor_visibility_ = wanted;
}

void CursesDisplay::Draw(bool whole) {
  if (!frame_) return;
  if (TooSmall()) {
    ShowSizeNotice();
    return;
  }
  std::string out;
  if (notice_shown_ || whole) {
    output_.Clear(out);  // the terminal may have mangled what it showed
    on_screen_.reset();
    notice_shown_ = false;
  }
  const bool changed = !on_screen_ || *on_screen_ != frame_->cells;
  // The cursor is hidden while the cells are drawn and shown after them, in
  // its new place and shape, so it never flashes where it does not belong.
  if (changed) {
    SetCursorVisible(out, false);
    output_.Cells(out, frame_->cells, on_screen_ ? &*on_screen_ : nullptr);
    output_.Reset(out);
    on_screen_ = frame_->cells;
  }
  if (frame_->cursor_visible) {
    output_.MoveTo(out, frame_->cursor_row, frame_->cursor_column);
    if (shape_sent_ != frame_->cursor_shape) {
      const bool block = frame_->cursor_shape == CursorShape::Block;
      if (linux_console_) {
        out += block ? "\x1b[?6c" : "\x1b[?2c";
      } else {
        out += block ? "\x1b[2 q" : "\x1b[4 q";
      }
      shape_sent_ = frame_->cursor_shape;
    }
  }
  SetCursorVisible(out, frame_->cursor_visible);
  WriteAll(out);
}

void CursesDisplay::ShowSizeNotice() {
  if (notice_shown_ && notice_size_ == std::pair(LINES, COLS)) return;  // already there
  notice_size_ = {LINES, COLS};
  std::string out;
  SetCursorVisible(out, false);
  output_.Clear(out);
  const std::vector<std::string> lines = SizeNoticeLines(COLS, LINES);
  for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
    output_.MoveTo(out, row, 0);
    output_.Text(out, lines[static_cast<std::size_t>(row)]);
  }
  WriteAll(out);
  on_screen_.reset();
  notice_shown_ = true;
}

void CursesDisplay::Resized() {
  // Curses has taken the new size; its own picture of the screen is blank
  // and is sent first, so that it never overwrites ours later.
  wrefresh(stdscr);
  cursor_visibility_ = -1;
  notice_shown_ = false;  // the notice too is drawn anew
  Draw(true);
}

void CursesDisplay::Bell() {
  beep();
}

bool CursesDisplay::TooSmall() {
  return LINES < kScreenRows || COLS < kScreenColumns;
}

void CursesDisplay::FollowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row == LINES && size.ws_col == COLS) return;
  resize_term(size.ws_row, size.ws_col);
  Resized();
}

std::string CursesDisplay::LastScreen() {
  std::string out;
  if (!frame_) return out;
  const Page& cells = frame_->cells;
  // Down to the cursor's row, and on to the last row that shows anything:
  // the shell's prompt then comes below the whole picture, never over it.
  int last = frame_->cursor_row;
  for (int row = kScreenRows - 1; row > last; --row) {
    const auto begin = cells.begin() + row * kScreenColumns;
    const bool blank = std::all_of(begin, begin + kScreenColumns, [](const Cell& cell) {
      return (cell.character == ' ' || cell.character == 0) && (cell.attribute & 0xF0) == 0;
    });
    if (!blank) {
      last = row;
      break;
    }
  }
  output_.Rows(out, cells, last);
  return out;
}

void CursesDisplay::Restore(bool leave_screen) {
  std::string out;
  output_.Reset(out);
  output_.CursorVisible(out, true);
  WriteAll(out);
  // Not on a terminal too narrow for its rows, where they would break up.
  const std::string last_screen =
      leave_screen && COLS >= kScreenColumns ? LastScreen() : std::string();
  // Once curses has given the terminal its settings back, Ctrl+Z and the
  // like typed meanwhile are signals again. Curses' own handlers for them
  // would act on the screen being freed, so none may run in between, and
  // none of them is left behind.
  sigset_t all;
  sigfillset(&all);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &all, &previous);
  endwin();
  WriteAll((linux_console_ ? "\x1b[?0c" : "\x1b[0 q") + last_screen);
  delscreen(screen_);
  signal(SIGTSTP, SIG_IGN);  // the program is ending: it is not stopped on the way
  signal(SIGWINCH, SIG_DFL);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void AskForTheScreenSize() {
  WriteAll("\x1b[8;25;80t");
  const Clock::time_point until = Clock::now() + kResizeAnswerTime;
  for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now);
    const timespec timeout{0, static_cast<long>(left.count())};
    // The resize signal ends the sleep early.
    ppoll(nullptr, 0, &timeout, nullptr);
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row >= kScreenRows &&
        size.ws_col >= kScreenColumns) {
      resize_term(size.ws_row, size.ws_col);
      wrefresh(stdscr);
      return;
    }
  }
}

}  // namespace kelvor
