/*
 * Starts a program on a pseudo-terminal and keeps a model of its screen that tests can wait on and
 * read. Pump is the hub: it reads the master side, hands the bytes through Feed to libvterm, and
 * collects the stdout and stderr pipes. The waiting methods alternate Pump with Reap, which
 * records the exit status, until their condition holds or time runs out. The cell and cursor
 * readers look at the model as the last Pump left it, so they don't fetch new output themselves.
 * Output end and process exit are tracked separately, since either can be noticed first.
 */
#include "e2e/support/pty_session.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace kelvor::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Longer than the program's Esc delay (25 ms) with room for a loaded machine.
constexpr auto kEscapePause = 100ms;

// Appends one code point as one to four UTF-8 bytes, six bits to each continuation byte. For
// example U+2588 takes the three-byte branch and becomes E2 96 88.
void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (code >> 6)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (code >> 12)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (code >> 18)));
    text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Close-on-exec keeps the original pipe ends out of the started program; the copies dup2 makes in
// the child don't carry the flag and stay open.
int MakePipe(int ends[2]) {
  return pipe2(ends, O_CLOEXEC);
}

// The cast drops the fraction, so one is added: with 0.4 ms left this gives 1, not a zero timeout
// that would make the caller's loop spin.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
}

// Turns the tests' 1-based position into libvterm's 0-based one. The cell starts zeroed, so it is
// defined even if libvterm fills nothing in.
VTermScreenCell CellAt(VTermScreen* screen, int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

int DosColourOfPaletteIndex(int index) {
  // The markers -1 (default) and -2 (not indexed) and the indices above 15 have no DOS number and
  // pass through unchanged.
  if (index < 0 || index > 15) return index;
  return PaletteIndexOfDosColour(index);  // the swap is its own inverse
}

}  // namespace

int PaletteIndexOfDosColour(int dos_colour) {
  // Exchanges bit 0 and bit 2 of the low three bits and keeps the bright bit: 12 gives kSwap[4] +
  // 8 = 9.
  static constexpr std::array<int, 8> kSwap = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSwap[static_cast<std::size_t>(dos_colour & 7)] + (dos_colour & 8);
}

PtySession::PtySession(RunOptions options) : rows_(options.rows), columns_(options.columns) {
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  int errors[2] = {-1, -1};
  // The pipes must exist before the fork so that both processes hold their ends. Pairs not asked
  // for stay at -1, which `keep` later tests.
  if ((options.stdin_from_pipe && MakePipe(input) != 0) ||
      (options.stdout_to_pipe && MakePipe(output) != 0) ||
      (options.stderr_to_pipe && MakePipe(errors) != 0)) {
    throw std::runtime_error("pipe failed");
  }
  // Left zeroed, this is the 0x0 size of a terminal that does not tell its size.
  winsize size{};
  if (!options.size_unknown) {
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
  }
  // The child comes back with the new terminal as its controlling terminal and as stdin, stdout
  // and stderr; the redirections below replace single streams.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // A crash the tests provoke on purpose leaves no core file behind.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (options.stdin_from_pipe) dup2(input[0], STDIN_FILENO);
    if (!options.stdin_file.empty()) {
      const int keys = open(options.stdin_file.c_str(), O_RDONLY | O_CLOEXEC);
      // Setup failures in the child end with 126 and a failed exec with 127, so a test sees them
      // as exit statuses. _exit skips the exit handlers and stream buffers copied from the test
      // process.
      if (keys < 0 || dup2(keys, STDIN_FILENO) < 0) _exit(126);
    }
    if (options.stdout_to_pipe) dup2(output[1], STDOUT_FILENO);
    if (options.stderr_to_pipe) dup2(errors[1], STDERR_FILENO);
    clearenv();
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // Set after the defaults and with overwriting on, so an entry of the same name wins.
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    if (!options.working_directory.empty() && chdir(options.working_directory.c_str()) != 0) {
      _exit(126);
    }
    // The groups go first and the user last, because after setuid the process may no longer change
    // its groups. The input file and the working directory were opened and entered before this,
    // still with the test's own rights.
    if (options.user >= 0 &&
        (setgroups(0, nullptr) != 0 || setgid(options.group) != 0 || setuid(options.user) != 0)) {
      _exit(126);
    }
    // The pointers refer to the strings in `options`, which live until execv replaces the process;
    // the null pointer ends the list.
    std::vector<char*> argv;
    argv.push_back(options.program.data());
    for (std::string& argument : options.args) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(options.program.c_str(), argv.data());
    _exit(127);
  }
  // Non-blocking reads let Pump drain the master until EAGAIN instead of hanging once the program
  // falls silent.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Keeps our end of a pipe and closes the child's. If the write end of an output pipe stayed open
  // here, ReadPipe would not see its end after the program exits.
  const auto keep = [](int ends[2], int ours, int& into) {
    if (ends[0] < 0) return;
    close(ends[1 - ours]);
    into = ends[ours];
    fcntl(into, F_SETFL, fcntl(into, F_GETFL) | O_NONBLOCK);
  };
  keep(input, 1, stdin_pipe_);
  keep(output, 0, stdout_pipe_);
  keep(errors, 0, stderr_pipe_);
#ifdef SYS_pidfd_open
  // This descriptor becomes readable when the child ends, so poll wakes for the exit as well as
  // for output. Where it can't be had, it stays negative and the waits poll in short slices.
  pid_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
#endif

  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  // Runs inside libvterm calls: during Feed for answers to queries, and during PressKeypadDigit
  // for the key's bytes. The bytes go to the master, where the program reads them as typed input.
  vterm_output_set_callback(
      vterm_,
      [](const char* bytes, std::size_t length, void* user) {
        // The program's questions to the terminal get the terminal's answers.
        auto* session = static_cast<PtySession*>(user);
        std::size_t written = 0;
        while (written < length) {
          const ssize_t count = write(session->master_, bytes + written, length - written);
          if (count <= 0) break;
          written += static_cast<std::size_t>(count);
        }
      },
      this);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the pointer to this table, so it must outlive the constructor. All sessions can
  // share it because each passes itself as `user`.
  static VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks table{};
    table.settermprop = [](VTermProp property, VTermValue* value, void* user) {
      auto* session = static_cast<PtySession*>(user);
      if (property == VTERM_PROP_CURSORVISIBLE) session->cursor_visible_ = value->boolean != 0;
      if (property == VTERM_PROP_ALTSCREEN) session->alternate_screen_ = value->boolean != 0;
      if (property == VTERM_PROP_CURSORSHAPE) session->cursor_shape_ = value->number;
      return 1;
    };
    table.bell = [](void* user) {
      ++static_cast<PtySession*>(user)->bells_;
      return 1;
    };
    return table;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  if (options.light_background) {
    VTermColor foreground;
    VTermColor background;
    vterm_color_rgb(&foreground, 0, 0, 0);
    vterm_color_rgb(&background, 255, 255, 255);
    vterm_state_set_default_colors(vterm_obtain_state(vterm_), &foreground, &background);
  }
  // The reset comes after the callbacks are set, so the initial cursor properties reach this
  // session too.
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  // An exited child has already been waited for and its pid may belong to another process, so only
  // one not yet reaped is killed. The waitpid leaves no zombie.
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (const int fd : {master_, stdin_pipe_, stdout_pipe_, stderr_pipe_, pid_fd_}) {
    if (fd >= 0) close(fd);
  }
  if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtySession::Feed(const char* bytes, std::size_t length) {
  // Only bytes that come through the master are recorded; ShowFromAnotherProgram writes straight
  // to libvterm and leaves BytesReceived unchanged.
  received_.append(bytes, length);
  vterm_input_write(vterm_, bytes, length);
}

// Reads until the pipe is empty for now or ended. At the end the descriptor is closed and set to
// -1, which takes it out of Pump's poll list; otherwise the hang-up would wake every later poll at
// once.
void PtySession::ReadPipe(int& fd, std::string& into) {
  if (fd < 0) return;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t count = read(fd, buffer.data(), buffer.size());
    if (count > 0) {
      into.append(buffer.data(), static_cast<std::size_t>(count));
      continue;
    }
    if (count == 0) {
      close(fd);
      fd = -1;
    }
    return;
  }
}

// Waits once for any source, then drains them all whichever one woke it. Sources that have ended
// are left out, so that they don't cut the wait short.
void PtySession::Pump(std::chrono::milliseconds timeout) {
  std::vector<pollfd> fds;
  if (!output_ended_) fds.push_back({master_, POLLIN, 0});
  if (stdout_pipe_ >= 0) fds.push_back({stdout_pipe_, POLLIN, 0});
  if (stderr_pipe_ >= 0) fds.push_back({stderr_pipe_, POLLIN, 0});
  if (!exited_ && pid_fd_ >= 0) fds.push_back({pid_fd_, POLLIN, 0});
  if (!fds.empty()) poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
  std::array<char, 16384> buffer{};
  while (!output_ended_) {
    const ssize_t count = read(master_, buffer.data(), buffer.size());
    if (count > 0) {
      Feed(buffer.data(), static_cast<std::size_t>(count));
    } else if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
      break;
    } else {
      output_ended_ = true;  // EIO: nobody holds the terminal open any more
    }
  }
  ReadPipe(stdout_pipe_, stdout_text_);
  ReadPipe(stderr_pipe_, stderr_text_);
}

void PtySession::Type(std::string_view bytes) {
  // A lone Esc followed at once by a key reads as Alt with that key, as in
  // any terminal; a person's next key comes later than the program's Esc
  // delay, and so does ours.
  if (lone_escape_at_ && !bytes.empty()) {
    const Clock::time_point ready = *lone_escape_at_ + kEscapePause;
    while (Clock::now() < ready) Pump(std::chrono::milliseconds(MillisecondsLeft(ready)));
  }
  lone_escape_at_.reset();
  // Any input ending in Esc counts, not just a single Esc byte, since its last byte could join
  // with the next key typed.
  if (bytes.ends_with('\x1b')) lone_escape_at_ = Clock::now();
  const int fd = stdin_pipe_ >= 0 ? stdin_pipe_ : master_;
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno != EAGAIN && errno != EINTR) return;
    // The program is busy: take its output so it can go on reading, and
    // write on as soon as it has read, as a terminal does (the program may
    // hold its output until a paste has ended).
    pollfd room[] = {{fd, POLLOUT, 0}, {master_, POLLIN, 0}};
    // Once the output has ended the master is left out, as its hang-up would end the poll at once.
    // The 10 ms limit makes sure the exit is checked even if neither side moves.
    poll(room, output_ended_ ? 1 : 2, 10);
    Pump();
    if (exited_ || Reap(false)) return;
  }
}

// The program reads end of file once it has taken what is left in the pipe. The -1 keeps the
// destructor from closing the descriptor again.
void PtySession::CloseInput() {
  if (stdin_pipe_ >= 0) close(stdin_pipe_);
  stdin_pipe_ = -1;
}

bool PtySession::WaitFor(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    Pump();
    Reap(false);
    // Tested after pumping and before the deadline, so a zero timeout still gets one check and the
    // program's final screen still counts.
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    if (output_ended_ && exited_) return false;  // nothing can change any more
    const int left = MillisecondsLeft(deadline);
    Pump(std::chrono::milliseconds(output_ended_ && pid_fd_ < 0 ? std::min(left, 10) : left));
  }
}

bool PtySession::WaitForText(std::string_view text, std::chrono::milliseconds timeout) {
  return WaitFor(
      [&] {
        for (int row = 1; row <= rows_; ++row) {
          if (RowText(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout);
}

bool PtySession::WaitForTextAt(int row, int column, std::string_view text,
                               std::chrono::milliseconds timeout) {
  return WaitFor(
      [&] {
        std::string found;
        const std::u32string chars = RowChars(row);
        // Starts at a cell, not a byte, and stops once enough bytes are gathered, so text beyond
        // ASCII matches at the right column. From a column past the row's end nothing is gathered,
        // and only an empty text matches.
        for (std::size_t index = static_cast<std::size_t>(column - 1); index < chars.size();
             ++index) {
          AppendUtf8(found, chars[index]);
          if (found.size() >= text.size()) break;
        }
        return found.starts_with(text);
      },
      timeout);
}

std::u32string PtySession::RowChars(int row) const {
  std::u32string chars;
  for (int column = 1; column <= columns_; ++column) chars.push_back(CharAt(row, column));
  return chars;
}

// An offset into this string equals a column only while the cells before it are ASCII; use
// RowChars to index by column.
std::string PtySession::RowText(int row) const {
  std::string text;
  for (const char32_t code : RowChars(row)) AppendUtf8(text, code);
  return text;
}

char32_t PtySession::CharAt(int row, int column) const {
  // Only the cell's first code point is taken, so combining marks are dropped and a row keeps one
  // code per column.
  const std::uint32_t code = CellAt(screen_, row, column).chars[0];
  return code == 0 ? U' ' : static_cast<char32_t>(code);
}

int PtySession::Foreground(int row, int column) const {
  const VTermScreenCell cell = CellAt(screen_, row, column);
  // The default is tested first, because libvterm marks it with a flag beside the colour's own
  // kind. -2 stands for a colour given as RGB.
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return -1;
  return VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : -2;
}

int PtySession::Background(int row, int column) const {
  const VTermScreenCell cell = CellAt(screen_, row, column);
  if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return -1;
  return VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -2;
}

int PtySession::DosForeground(int row, int column) const {
  return DosColourOfPaletteIndex(Foreground(row, column));
}

int PtySession::DosBackground(int row, int column) const {
  return DosColourOfPaletteIndex(Background(row, column));
}

bool PtySession::Blink(int row, int column) const {
  return CellAt(screen_, row, column).attrs.blink != 0;
}

bool PtySession::Bold(int row, int column) const {
  return CellAt(screen_, row, column).attrs.bold != 0;
}

bool PtySession::CursorVisible() const {
  return cursor_visible_;
}

int PtySession::CursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int PtySession::CursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

bool PtySession::Reap(bool block) {
  // The status can be collected only once, so later calls rely on the stored result. A waitpid
  // that returns 0 (still running) or -1 leaves the session marked as running.
  if (exited_) return true;
  int status = 0;
  const pid_t result = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (result != pid_) return false;
  exited_ = true;
  if (WIFSIGNALED(status)) {
    exit_signal_ = WTERMSIG(status);
    // Follows the shell's convention: a program ended by SIGKILL (9) gives 137.
    exit_status_ = 128 + exit_signal_;
  } else {
    exit_status_ = WEXITSTATUS(status);
  }
  return true;
}

std::optional<int> PtySession::WaitForExit(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    Pump();
    if (Reap(false)) {
      // What the program wrote last is still in the terminal.
      while (!output_ended_) Pump(100ms);
      // The loop above does not run if the terminal had already ended, so this takes what is still
      // waiting in the stdout and stderr pipes.
      Pump();
      return exit_status_;
    }
    // On a timeout the program is left running; the caller can wait again, or the destructor ends
    // it.
    if (Clock::now() >= deadline) return std::nullopt;
    const int left = MillisecondsLeft(deadline);
    // Without the pid descriptor an exit need not wake the poll, so the wait is cut to 10 ms
    // before Reap looks again.
    Pump(std::chrono::milliseconds(pid_fd_ < 0 ? std::min(left, 10) : left));
  }
}

std::string PtySession::StdoutText() {
  Pump();
  return stdout_text_;
}

std::string PtySession::StderrText() {
  Pump();
  return stderr_text_;
}

void PtySession::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The model changes size before the terminal does, because TIOCSWINSZ sends SIGWINCH to the
  // foreground processes and their redraw must land on a screen of the new size.
  vterm_set_size(vterm_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::Signal(int signal) {
  kill(pid_, signal);
}

std::string PtySession::ScreenDump() const {
  std::string dump;
  for (int row = 1; row <= rows_; ++row) {
    const std::string number = std::to_string(row);
    // Row numbers are padded to three places so the left borders line up: row 7 gets two blanks,
    // row 12 gets one.
    dump += std::string(3 - number.size(), ' ') + number + "|" + RowText(row) + "|\n";
  }
  dump += "cursor " + std::to_string(CursorRow()) + "," + std::to_string(CursorColumn()) +
          (cursor_visible_ ? " shown" : " hidden") + "\n";
  return dump;
}

}  // namespace kelvor::e2e
