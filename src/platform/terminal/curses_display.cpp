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
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/described_size.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminfo_capability.h"

namespace kelvor {
namespace {

// How long a terminal asked to become 80x25 is given to answer when keys
// come from a pipe, and nobody could resize it by hand.
constexpr auto kResizeAnswerTime = std::chrono::milliseconds(200);

std::string BellOfThisTerminal() {
  std::string bell = Capability("bel");
  if (bell.empty()) bell.push_back('\a');
  return bell;
}

}  // namespace

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

CursesDisplay::CursesDisplay(::screen* screen, bool utf8, bool linux_console)
    : screen_(screen),
      linux_console_(linux_console),
      output_(utf8),
      modes_(ModeStringsOfThisTerminal(linux_console)),
      bell_(BellOfThisTerminal()) {
  // Curses has sent its keypad string once; the list sends it again
  // wherever the terminal may have lost it.
  modes_.NoteKeypadTransmit(true);
}

void CursesDisplay::Present(const Video& video) {
  frame_ = Frame{.cells = video.PageCells(video.visible_page),
                 .cursor_visible = video.cursor_visible,
                 .cursor_row = video.cursor_row,
                 .cursor_column = video.cursor_column,
                 .cursor_shape = video.cursor_shape};
  const bool whole = repaint_pending_;
  repaint_pending_ = false;
  Draw(whole);
}

void CursesDisplay::Repaint() {
  repaint_pending_ = false;
  Draw(true);
}

void CursesDisplay::Send(std::string& out) {
  if (bell_pending_) out += bell_;
  bell_pending_ = false;
  if (!out.empty()) WriteAll(out);
}

void CursesDisplay::FlushBell() {
  std::string out;
  Send(out);
}

void CursesDisplay::SetMouseReports(bool on) {
  std::string out;
  modes_.SetMouseReports(out, on);
  WriteAll(out);
}

void CursesDisplay::Draw(bool whole) {
  std::string out;
  if (whole) {
    // Whatever another program wrote may have changed the terminal's
    // attributes, cursor and modes as well as its cells.
    output_.Forget();
    modes_.ForgetCursor();
    out += modes_.Reassert();
    notice_shown_ = false;
  }
  if (frame_) {
    if (TooSmall()) {
      ShowSizeNotice(out);
    } else {
      DrawFrame(out, whole);
    }
  }
  Send(out);
}

void CursesDisplay::DrawFrame(std::string& out, bool whole) {
  if (notice_shown_ || whole) {
    on_screen_.reset();  // the terminal may have mangled what it showed
    notice_shown_ = false;
  }
  const bool changed = !on_screen_ || *on_screen_ != frame_->cells;
  // The cursor is hidden while the cells are drawn and shown after them, in
  // its new place and shape, so it never flashes where it does not belong.
  if (changed) {
    modes_.SetCursorVisible(out, false);
    if (on_screen_) {
      output_.Cells(out, frame_->cells, &*on_screen_);
    } else {
      output_.Redraw(out, frame_->cells);
    }
    output_.Reset(out);
    on_screen_ = frame_->cells;
  }
  if (frame_->cursor_visible) {
    output_.MoveTo(out, frame_->cursor_row, frame_->cursor_column);
    modes_.SetCursorShape(out, frame_->cursor_shape);
  } else if (!output_.CanHideCursor()) {
    // Where the cursor cannot be hidden it waits in the last cell, out of
    // the way of what the screen says.
    output_.MoveTo(out, kScreenRows - 1, kScreenColumns - 1);
  }
  modes_.SetCursorVisible(out, frame_->cursor_visible);
}

void CursesDisplay::ShowSizeNotice(std::string& out) {
  if (notice_shown_ && notice_size_ == std::pair(LINES, COLS)) return;  // already there
  notice_size_ = {LINES, COLS};
  modes_.SetCursorVisible(out, false);
  output_.Clear(out);
  const std::vector<std::string> lines = NoticeLines();
  for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
    output_.MoveTo(out, row, 0);
    output_.Text(out, lines[static_cast<std::size_t>(row)]);
  }
  on_screen_.reset();
  notice_shown_ = true;
}

std::vector<std::string> CursesDisplay::NoticeLines() {
  return SizeNoticeLines(COLS, LINES, NoticePlaceOfThisTerminal());
}

void CursesDisplay::Resized() {
  // Curses has taken the new size. Its own picture of the screen is marked
  // as sent, without sending it: a key wait would otherwise refresh it over
  // ours, and the frame below clears the screen once.
  wnoutrefresh(stdscr);
  Draw(true);  // the notice too is drawn anew
}

void CursesDisplay::Suspend() {
  std::string out;
  output_.Reset(out);
  out += modes_.Undo();
  Send(out);
  endwin();
}

void CursesDisplay::Resume() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);  // resized while stopped
  }
  // Curses takes the terminal again (its modes, the alternate screen) at
  // its first refresh after endwin; the frame then goes over its picture.
  // After a stop curses did not see, a shell may have changed the modes.
  reset_prog_mode();
  wrefresh(stdscr);
  Resized();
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

int CursesDisplay::LastUsedRow() const {
  const Page& cells = frame_->cells;
  // Down to the cursor's row, and on to the last row that shows anything:
  // the shell's prompt then comes below the whole picture, never over it.
  for (int row = kScreenRows - 1; row > frame_->cursor_row; --row) {
    const auto begin = cells.begin() + row * kScreenColumns;
    if (!std::all_of(begin, begin + kScreenColumns, ShowsNothing)) return row;
  }
  return frame_->cursor_row;
}

std::string CursesDisplay::LastScreen() {
  std::string out;
  // What the user saw last: the notice, where it stands for the frame.
  if (notice_shown_ && TooSmall()) {
    const std::vector<std::string> lines = NoticeLines();
    if (output_.HasAlternateScreen()) {
      for (const std::string& line : lines) out += line + "\r\n";
    } else {
      BelowRow(out, static_cast<int>(lines.size()) - 1);
    }
    return out;
  }
  if (!frame_ || TooSmall() || !on_screen_) return out;
  const int last = LastUsedRow();
  if (output_.HasAlternateScreen()) {
    // The terminal's normal screen comes back: the frame is written there.
    output_.Rows(out, frame_->cells, last);
  } else {
    // The frame is on the only screen there is: it stays in place.
    BelowRow(out, last);
  }
  return out;
}

void CursesDisplay::BelowRow(std::string& out, int row) {
  // The prompt goes below the picture, never over it.
  output_.Forget();
  output_.Reset(out);
  if (row + 1 < LINES) {
    output_.MoveTo(out, row + 1, 0);
  } else {
    output_.MoveTo(out, row, 0);
    out += "\r\n";
  }
}

void CursesDisplay::Restore(bool leave_screen) {
  std::string out;
  output_.Reset(out);
  out += modes_.Undo();
  Send(out);
  const std::string last_screen = leave_screen ? LastScreen() : std::string();
  // Once curses has given the terminal its settings back, Ctrl+Z and the
  // like typed meanwhile are signals again. Curses' own handlers for them
  // would act on the screen being freed, so none may run in between, and
  // none of them is left behind.
  sigset_t all;
  sigfillset(&all);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &all, &previous);
  endwin();
  std::string after(linux_console_ ? "\x1b[?0c" : "\x1b[0 q");
  after += last_screen;
  WriteAll(after);
  delscreen(screen_);
  signal(SIGTSTP, SIG_IGN);  // the program is ending: it is not stopped on the way
  signal(SIGWINCH, SIG_DFL);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void AskForTheScreenSize() {
  // The answer, where one comes, is a resize signal like any other.
  WriteAll("\x1b[8;25;80t");
}

std::optional<std::string> TooSmallForKeysFromAPipe(const char* type) {
  const auto size = [type] {
    winsize now{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &now) != 0 || now.ws_row == 0 || now.ws_col == 0) {
      // A terminal that does not tell its size has the one curses will give it.
      const DescribedSize described = DescribedSizeOf(type);
      now.ws_row = static_cast<unsigned short>(described.rows);
      now.ws_col = static_cast<unsigned short>(described.columns);
    }
    return now;
  };
  const auto too_small = [](const winsize& now) {
    // A size nobody knows is left to the notice.
    return now.ws_row != 0 && now.ws_col != 0 &&
           (now.ws_row < kScreenRows || now.ws_col < kScreenColumns);
  };
  if (!too_small(size())) return std::nullopt;
  AskForTheScreenSize();
  const Clock::time_point until = Clock::now() + kResizeAnswerTime;
  while (Clock::now() < until) {
    if (!too_small(size())) return std::nullopt;
    const timespec step{0, 10'000'000};
    nanosleep(&step, nullptr);
  }
  const winsize last = size();
  if (!too_small(last)) return std::nullopt;
  return TooSmallForPipedKeys(last.ws_col, last.ws_row);
}

}  // namespace kelvor
