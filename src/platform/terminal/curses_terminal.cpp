#include "platform/terminal/curses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/frame_output.h"
#include "platform/terminal/key_codes.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/locale.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/size_notice.h"

namespace kelvor {
namespace {

// A flood of keys is handed over in batches, so a wait always returns.
constexpr int kMaxCharactersPerWait = 512;

// How long a terminal asked to become 80x25 is given to answer.
constexpr auto kResizeAnswerTime = std::chrono::milliseconds(200);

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
        linux_console_(linux_console),
        source_(source),
        output_(utf8),
        decoder_(LearnKeyCodes(), source) {}
  ~CursesTerminal() override { Restore(); }

  void Present(const Video& video) override;
  void WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys) override;
  // Keys from a pipe are taken only at a wait, so a file of keys replays alike.
  void TakeWaitingKeys(std::vector<KeyEvent>& keys) override {
    if (!active_ || input_closed_ || source_ != InputSource::Terminal) return;
    const std::size_t before = keys.size();
    Drain(keys);
    DropKeysWhileTooSmall(keys, before);
  }
  int PendingSignal() const override {
    if (const int signal = ReceivedEndingSignal(); signal != 0) return signal;
    return input_hung_up_ ? SIGHUP : 0;
  }
  bool InputEnded() const override { return input_ended_; }
  void Bell() override {
    if (active_) beep();
  }
  Clock::time_point Now() const override { return Clock::now(); }
  bool InputRedirected() const override { return source_ == InputSource::Pipe; }
  bool OutputRedirected() const override { return isatty(STDOUT_FILENO) == 0; }
  bool ScreenOutOfSight() const override { return active_ && TooSmall(); }
  void Restore() override;

 private:
  struct Frame {
    Page cells;
    bool cursor_visible = false;
    int cursor_row = 0;
    int cursor_column = 0;
    CursorShape cursor_shape = CursorShape::Underline;
  };

  static bool TooSmall() { return LINES < kScreenRows || COLS < kScreenColumns; }
  void Draw(bool whole);
  void ShowSizeNotice();
  void SetCursorVisible(std::string& out, bool visible);
  void Resized();
  // Takes a new size of the terminal without reading its input.
  void FollowSize();
  // Reads what is waiting; returns whether anything was read at all. Keys
  // from a pipe are taken one at a time.
  bool Drain(std::vector<KeyEvent>& keys);
  bool InputAtEnd(short events) const;
  // While the terminal is too small no key reaches the program: each batch
  // of them rings the bell. Ctrl+C still gets through, to quit.
  void DropKeysWhileTooSmall(std::vector<KeyEvent>& keys, std::size_t from);
  std::string LastScreen();

  SCREEN* screen_;
  bool linux_console_;
  InputSource source_;
  bool active_ = true;
  FrameOutput output_;
  KeyDecoder decoder_;
  std::deque<KeyEvent> decoded_;   // keys from a pipe not handed over yet
  std::optional<Frame> frame_;     // the last frame presented
  std::optional<Page> on_screen_;  // what the terminal shows of it (none: unknown)
  bool notice_shown_ = false;
  std::pair<int, int> notice_size_;  // rows and columns the notice was made for
  int cursor_visibility_ = -1;       // as last sent
  std::optional<CursorShape> shape_sent_;
  bool input_closed_ = false;
  bool input_hung_up_ = false;
  bool input_ended_ = false;
};

void CursesTerminal::Present(const Video& video) {
  if (!active_) return;
  frame_ = Frame{.cells = video.PageCells(video.visible_page),
                 .cursor_visible = video.cursor_visible,
                 .cursor_row = video.cursor_row,
                 .cursor_column = video.cursor_column,
                 .cursor_shape = video.cursor_shape};
  Draw(false);
}

void CursesTerminal::SetCursorVisible(std::string& out, bool visible) {
  const int wanted = visible ? 1 : 0;
  if (cursor_visibility_ == wanted) return;
  output_.CursorVisible(out, visible);
  cursor_visibility_ = wanted;
}

void CursesTerminal::Draw(bool whole) {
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

void CursesTerminal::ShowSizeNotice() {
  if (notice_shown_ && notice_size_ == std::pair(LINES, COLS)) return;  // already there
  notice_size_ = {LINES, COLS};
  std::string out;
  SetCursorVisible(out, false);
  output_.Clear(out);
  const std::vector<std::string> lines = SizeNoticeLines(COLS, LINES, NoticePlaceOfThisTerminal());
  for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
    output_.MoveTo(out, row, 0);
    output_.Text(out, lines[static_cast<std::size_t>(row)]);
  }
  WriteAll(out);
  on_screen_.reset();
  notice_shown_ = true;
}

void CursesTerminal::Resized() {
  // Curses has taken the new size; its own picture of the screen is blank
  // and is sent first, so that it never overwrites ours later.
  wrefresh(stdscr);
  cursor_visibility_ = -1;
  notice_shown_ = false;  // the notice too is drawn anew
  Draw(true);
}

void CursesTerminal::FollowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row == LINES && size.ws_col == COLS) return;
  resize_term(size.ws_row, size.ws_col);
  Resized();
}

void CursesTerminal::DropKeysWhileTooSmall(std::vector<KeyEvent>& keys, std::size_t from) {
  if (!TooSmall() || keys.size() <= from) return;
  const auto dropped = std::remove_if(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end(),
                                      [](const KeyEvent& key) { return key.character != 3; });
  if (dropped == keys.end()) return;
  keys.erase(dropped, keys.end());
  beep();
}

bool CursesTerminal::Drain(std::vector<KeyEvent>& keys) {
  const bool one_at_a_time = source_ == InputSource::Pipe;
  if (one_at_a_time && !decoded_.empty()) {
    keys.push_back(decoded_.front());
    decoded_.pop_front();
    return true;
  }
  std::vector<KeyEvent> read;
  bool read_any = false;
  for (int count = 0; count < kMaxCharactersPerWait; ++count) {
    wint_t character = 0;
    const int result = wget_wch(stdscr, &character);
    if (result == ERR) {
      decoder_.EndOfInput(Clock::now(), read);
      break;
    }
    read_any = true;
    if (result == KEY_CODE_YES) {
      if (character == KEY_RESIZE) {
        Resized();
      } else {
        decoder_.KeyCode(static_cast<int>(character), read);
      }
    } else {
      decoder_.Character(static_cast<char32_t>(character), read);
    }
    if (one_at_a_time && !read.empty()) break;
  }
  if (!one_at_a_time) {
    keys.insert(keys.end(), read.begin(), read.end());
    return read_any;
  }
  decoded_.insert(decoded_.end(), read.begin(), read.end());
  if (!decoded_.empty()) {
    keys.push_back(decoded_.front());
    decoded_.pop_front();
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
  const bool forever = deadline == Clock::time_point::max();
  // Keys from a pipe are typed only into a wait for a key (a blocking one,
  // or a look whether one is there), never into the pause of a tone; and
  // not while the terminal is too small to show what they do.
  const auto reading = [&] {
    if (input_closed_ && decoded_.empty()) return false;
    if (source_ != InputSource::Pipe) return true;
    return !TooSmall() && (forever || deadline <= Clock::now());
  };
  while (PendingSignal() == 0) {
    bool read_any = false;
    if (reading()) {
      read_any = Drain(keys);
    } else {
      FollowSize();  // without reading: a byte read past would be lost
    }
    DropKeysWhileTooSmall(keys, keys_before);
    if (keys.size() > keys_before) break;
    const Clock::time_point now = Clock::now();
    if (!forever && now >= deadline) break;
    if (input_closed_ && decoded_.empty() && forever) {
      // No key can ever come.
      if (source_ == InputSource::Pipe) {
        input_ended_ = true;
      } else {
        input_hung_up_ = true;  // the keyboard has hung up
      }
      break;
    }
    timespec timeout{};
    const bool watch_input = !input_closed_ && reading();
    // A sequence the decoder holds ends after a pause: wake up for it, but
    // only when the decoder is fed on waking, or the wait would spin.
    const Clock::time_point wake =
        watch_input ? std::min(deadline, decoder_.PauseEnds()) : deadline;
    const bool sleep_for_ever = wake == Clock::time_point::max();
    if (!sleep_for_ever) {
      const auto left =
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(wake, now) - now);
      timeout.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
      timeout.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready =
        ppoll(&input, watch_input ? 1 : 0, sleep_for_ever ? nullptr : &timeout, &previous);
    if (ready > 0 && !read_any && InputAtEnd(input.revents)) input_closed_ = true;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

std::string CursesTerminal::LastScreen() {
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

void CursesTerminal::Restore() {
  if (!active_) return;
  active_ = false;
  SetCrashRestoreActive(false);
  std::string out;
  output_.Reset(out);
  output_.CursorVisible(out, true);
  WriteAll(out);
  // A signal ends the program without its picture: the terminal may be gone
  // or its user may want it back as it was.
  // Nor on a terminal too narrow for its rows, where they would break up.
  const bool leave_screen =
      ReceivedEndingSignal() == 0 && !input_hung_up_ && COLS >= kScreenColumns;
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
  WriteAll((linux_console_ ? "\x1b[?0c" : "\x1b[0 q") + last_screen);
  delscreen(screen_);
  signal(SIGTSTP, SIG_IGN);  // the program is ending: it is not stopped on the way
  signal(SIGWINCH, SIG_DFL);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Asks a terminal that is too small to become 80x25 and gives it a moment to
// do so. Many terminals ignore the request; nothing else depends on it.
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
  const InputSource source = isatty(STDIN_FILENO) ? InputSource::Terminal : InputSource::Pipe;
  if (source == InputSource::Terminal) {
    raw();  // Ctrl+C, Ctrl+S, Ctrl+Q and Ctrl+Z are keys
  } else {
    // The keys come from elsewhere and nothing reads the terminal's own:
    // Ctrl+C typed there must still end the program, as a signal.
    cbreak();
  }
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(static_cast<int>(kEscapePause.count()));
  typeahead(-1);  // a flood of keys must not hold back the screen
  leaveok(stdscr, TRUE);
  // Curses takes the screen and clears it now; every frame after that is
  // ours, so curses' own picture must never be sent over it.
  wrefresh(stdscr);
  if (LINES < kScreenRows || COLS < kScreenColumns) AskForTheScreenSize();

  const bool linux_console = std::strncmp(type, "linux", 5) == 0;
  if (have_settings) {
    InstallCrashHandlers(STDOUT_FILENO, settings,
                         linux_console ? kLinuxCrashRestore : kCrashRestore);
    SetCrashRestoreActive(true);
  }
  return std::make_unique<CursesTerminal>(screen, utf8, linux_console, source);
}

}  // namespace kelvor
