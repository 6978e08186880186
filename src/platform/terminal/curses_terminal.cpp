#include "platform/terminal/curses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/terminal/colours.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/key_codes.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/locale.h"
#include "platform/terminal/signals.h"

namespace kelvor {
namespace {

// A flood of keys is handed over in batches, so a wait always returns.
constexpr int kMaxCharactersPerWait = 512;

// What a crash leaves behind must still be a usable terminal: attributes
// off, the user's cursor, cursor keys and keypad back in normal mode, the
// main screen.
constexpr std::string_view kCrashRestore = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1l\x1b>\x1b[?1049l";
constexpr std::string_view kLinuxCrashRestore = "\x1b[0m\x1b[?0c\x1b[?25h\x1b[?1l\x1b>\x1b[?1049l";

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

class CursesTerminal final : public Terminal {
 public:
  CursesTerminal(SCREEN* screen, bool utf8, bool linux_console, InputSource source)
      : screen_(screen),
        utf8_(utf8),
        linux_console_(linux_console),
        source_(source),
        decoder_(LearnKeyCodes(), source) {
    SetUpColours();
  }
  ~CursesTerminal() override { Restore(); }

  void Present(const Video& video) override;
  void WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys) override;
  // Keys from a pipe are taken only at a wait, so a file of keys replays alike.
  void TakeWaitingKeys(std::vector<KeyEvent>& keys) override {
    if (active_ && !input_closed_ && source_ == InputSource::Terminal) Drain(keys);
  }
  int PendingSignal() const override {
    if (const int signal = ReceivedEndingSignal(); signal != 0) return signal;
    return input_hung_up_ ? SIGHUP : 0;
  }
  void Bell() override {
    if (active_) beep();
  }
  Clock::time_point Now() const override { return Clock::now(); }
  bool InputRedirected() const override { return isatty(STDIN_FILENO) == 0; }
  bool OutputRedirected() const override { return isatty(STDOUT_FILENO) == 0; }
  void Restore() override;

 private:
  struct Frame {
    Page cells;
    bool cursor_visible = false;
    int cursor_row = 0;
    int cursor_column = 0;
    CursorShape cursor_shape = CursorShape::Underline;
  };

  void SetUpColours();
  void Draw(bool whole);
  void DrawRow(int row, int first, int last);
  void ShowSizeNotice();
  void SetCursorVisible(bool visible);
  // Reads what is waiting; returns whether anything was read at all.
  bool Drain(std::vector<KeyEvent>& keys);
  bool InputAtEnd(short events) const;

  SCREEN* screen_;
  bool utf8_;
  bool linux_console_;
  bool active_ = true;
  InputSource source_;
  int colours_ = 0;
  KeyDecoder decoder_;
  std::optional<Frame> frame_;     // the last frame presented
  std::optional<Page> on_screen_;  // what curses holds of it (none: unknown)
  bool notice_shown_ = false;
  int cursor_visibility_ = -1;  // as last told to curses
  std::optional<CursorShape> shape_sent_;
  bool input_closed_ = false;
  bool input_hung_up_ = false;
};

void CursesTerminal::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  colours_ = COLORS >= 16 ? 16 : COLORS >= 8 ? 8 : 0;
  if (colours_ == 16 && COLOR_PAIRS <= PairsNeeded(16)) colours_ = 8;
  if (colours_ == 8 && COLOR_PAIRS <= PairsNeeded(8)) colours_ = 0;
  const int foregrounds = colours_;
  for (int background = 0; background < 8 && colours_ > 0; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      const int pair = background * foregrounds + foreground;
      if (pair == 0) continue;  // the terminal's default colours
      init_pair(static_cast<short>(pair), static_cast<short>(foreground),
                static_cast<short>(background));
    }
  }
}

void CursesTerminal::Present(const Video& video) {
  if (!active_) return;
  frame_ = Frame{.cells = video.PageCells(video.visible_page),
                 .cursor_visible = video.cursor_visible,
                 .cursor_row = video.cursor_row,
                 .cursor_column = video.cursor_column,
                 .cursor_shape = video.cursor_shape};
  Draw(false);
}

void CursesTerminal::Draw(bool whole) {
  if (!frame_) return;
  if (LINES < kScreenRows || COLS < kScreenColumns) {
    ShowSizeNotice();
    return;
  }
  if (notice_shown_ || whole) {
    erase();
    clearok(stdscr, TRUE);  // the terminal may have mangled what it showed
    on_screen_.reset();
    notice_shown_ = false;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    int first = -1;
    int last = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
      const std::size_t index = static_cast<std::size_t>(row * kScreenColumns + column);
      if (on_screen_ && (*on_screen_)[index] == frame_->cells[index]) continue;
      if (first < 0) first = column;
      last = column;
    }
    if (first >= 0) DrawRow(row, first, last);
  }
  on_screen_ = frame_->cells;
  // The cursor is hidden before the drawing and shown after it, in its new
  // place and shape, so it never flashes where it does not belong.
  const bool show_cursor = frame_->cursor_visible;
  if (show_cursor) {
    leaveok(stdscr, FALSE);
    move(frame_->cursor_row, frame_->cursor_column);
  } else {
    leaveok(stdscr, TRUE);
    SetCursorVisible(false);
  }
  wnoutrefresh(stdscr);
  doupdate();
  if (!show_cursor) return;
  if (shape_sent_ != frame_->cursor_shape) {
    const bool block = frame_->cursor_shape == CursorShape::Block;
    if (linux_console_) {
      WriteAll(block ? "\x1b[?6c" : "\x1b[?2c");
    } else {
      WriteAll(block ? "\x1b[2 q" : "\x1b[4 q");
    }
    shape_sent_ = frame_->cursor_shape;
  }
  SetCursorVisible(true);
}

void CursesTerminal::DrawRow(int row, int first, int last) {
  std::array<cchar_t, kScreenColumns> line{};
  for (int column = first; column <= last; ++column) {
    const Cell& cell = frame_->cells[static_cast<std::size_t>(row * kScreenColumns + column)];
    const CellStyle style = StyleForAttribute(cell.attribute, colours_);
    attr_t attributes = A_NORMAL;
    if (style.bold) attributes |= A_BOLD;
    if (style.dim) attributes |= A_DIM;
    if (style.blink) attributes |= A_BLINK;
    if (style.reverse) attributes |= A_REVERSE;
    const wchar_t glyph = style.hidden ? L' '
                          : utf8_      ? static_cast<wchar_t>(GlyphForCode(cell.character))
                                       : static_cast<wchar_t>(AsciiStandInForCode(cell.character));
    const wchar_t text[2] = {glyph, L'\0'};
    setcchar(&line[static_cast<std::size_t>(column)], text, attributes,
             static_cast<short>(style.pair), nullptr);
  }
  mvadd_wchnstr(row, first, &line[static_cast<std::size_t>(first)], last - first + 1);
}

void CursesTerminal::SetCursorVisible(bool visible) {
  const int wanted = visible ? 1 : 0;
  if (cursor_visibility_ == wanted) return;
  curs_set(wanted);
  cursor_visibility_ = wanted;
}

void CursesTerminal::ShowSizeNotice() {
  std::string notice = "kelvor needs an 80x25 terminal; this one is " + std::to_string(COLS) + "x" +
                       std::to_string(LINES) + ".";
  if (static_cast<int>(notice.size()) > COLS) notice = "80x25 needed";
  erase();
  mvaddnstr(0, 0, notice.c_str(), COLS);
  leaveok(stdscr, TRUE);
  SetCursorVisible(false);
  wnoutrefresh(stdscr);
  doupdate();
  on_screen_.reset();
  notice_shown_ = true;
}

bool CursesTerminal::Drain(std::vector<KeyEvent>& keys) {
  bool read_any = false;
  for (int count = 0; count < kMaxCharactersPerWait; ++count) {
    wint_t character = 0;
    const int result = wget_wch(stdscr, &character);
    if (result == ERR) {
      decoder_.EndOfInput(Clock::now(), keys);
      break;
    }
    read_any = true;
    if (result == KEY_CODE_YES) {
      if (character == KEY_RESIZE) {
        Draw(true);
      } else {
        decoder_.KeyCode(static_cast<int>(character), keys);
      }
    } else {
      decoder_.Character(static_cast<char32_t>(character), keys);
    }
  }
  return read_any;
}

bool CursesTerminal::InputAtEnd(short events) const {
  if (events & POLLNVAL) return true;
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0) return false;
  // Readable with nothing to read, or hung up: the input has ended.
  return (events & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void CursesTerminal::WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys) {
  if (!active_) return;
  // Ending signals (and the resize signal curses catches) are let through
  // only inside ppoll, so none slips in between the check and the wait.
  sigset_t blocked = EndingSignals();
  sigaddset(&blocked, SIGWINCH);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  const std::size_t keys_before = keys.size();
  while (PendingSignal() == 0) {
    const bool read_any = !input_closed_ && Drain(keys);
    if (keys.size() > keys_before) break;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) break;
    if (input_closed_ && deadline == Clock::time_point::max()) {
      // No key can ever come: the keyboard has hung up.
      input_hung_up_ = true;
      break;
    }
    timespec timeout{};
    // A sequence the decoder holds ends after a pause: wake up for it.
    const Clock::time_point wake = std::min(deadline, decoder_.PauseEnds());
    const bool forever = wake == Clock::time_point::max();
    if (!forever) {
      const auto left =
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(wake, now) - now);
      timeout.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
      timeout.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ppoll(&input, input_closed_ ? 0 : 1, forever ? nullptr : &timeout, &previous);
    if (ready > 0 && !read_any && InputAtEnd(input.revents)) input_closed_ = true;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void CursesTerminal::Restore() {
  if (!active_) return;
  active_ = false;
  SetCrashRestoreActive(false);
  curs_set(1);
  endwin();
  WriteAll(linux_console_ ? "\x1b[?0c" : "\x1b[0 q");
  delscreen(screen_);
}

}  // namespace

std::unique_ptr<Terminal> OpenCursesTerminal(std::string& error) {
  if (isatty(STDOUT_FILENO) == 0) {
    error = "the screen output is not a terminal";
    return nullptr;
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    error = "TERM is not set, so the terminal type is unknown";
    return nullptr;
  }
  const bool utf8 = UseLocale();
  termios settings{};
  const bool have_settings = tcgetattr(STDOUT_FILENO, &settings) == 0;

  // Our handlers go in first, so curses leaves SIGINT and SIGTERM to us.
  InstallEndingSignalHandlers();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    error = std::string("unknown terminal type \"") + type + "\" (TERM)";
    return nullptr;
  }
  set_term(screen);
  const char* cursor_address = tigetstr("cup");
  if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(screen);
    error = std::string("the terminal type \"") + type + "\" cannot place the cursor";
    return nullptr;
  }
  raw();  // Ctrl+C, Ctrl+S, Ctrl+Q and Ctrl+Z are keys
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(static_cast<int>(kEscapePause.count()));
  typeahead(-1);  // a flood of keys must not hold back the screen
  leaveok(stdscr, TRUE);

  const bool linux_console = std::strncmp(type, "linux", 5) == 0;
  if (have_settings) {
    InstallCrashHandlers(STDOUT_FILENO, settings,
                         linux_console ? kLinuxCrashRestore : kCrashRestore);
    SetCrashRestoreActive(true);
  }
  const InputSource source = isatty(STDIN_FILENO) ? InputSource::Terminal : InputSource::Pipe;
  return std::make_unique<CursesTerminal>(screen, utf8, linux_console, source);
}

}  // namespace kelvor
