// The real program in a pseudo-terminal, its screen read back through
// libvterm. Every wait pumps the program's output into the screen model and
// ends on a condition or a timeout, never after a fixed sleep.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace kelvor::e2e {

using namespace std::chrono_literals;

struct RunOptions {
  std::string program = KELVOR_BINARY;  // what runs in the terminal
  // Run as this user and group (by id; root's tests only), with no other
  // groups; -1: as the test runs.
  int user = -1;
  int group = -1;
  std::vector<std::string> args;
  // Added to a clean environment holding TERM=xterm-256color and
  // LANG/LC_ALL=C.UTF-8 (an entry here replaces those).
  std::map<std::string, std::string> env;
  std::string working_directory;
  int rows = 25, columns = 80;
  // The terminal does not tell its size (0x0, as some pseudo-terminals
  // start); the screen read back still has `rows` and `columns`.
  bool size_unknown = false;
  // The terminal's own colours: black on white instead of grey on black.
  bool light_background = false;
  // Where the program's standard streams go instead of the terminal. With
  // stdin from a pipe, Type() writes into that pipe.
  bool stdin_from_pipe = false;
  std::string stdin_file;  // keys from this file instead, when set
  bool stdout_to_pipe = false;
  bool stderr_to_pipe = false;
};

class PtySession {
 public:
  explicit PtySession(RunOptions options);  // forkpty + exec the program
  ~PtySession();                            // kills the child if still running
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Raw bytes ("\r" Enter, "\x1b[A" Up ...). What follows a lone Esc is
  // sent only after a pause longer than the program's Esc delay.
  void Type(std::string_view bytes);
  // Ends the program's keyboard input when it comes from a pipe.
  void CloseInput();
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);
  bool WaitForText(std::string_view text, std::chrono::milliseconds timeout = 5s);  // anywhere
  bool WaitForTextAt(int row, int column, std::string_view text,
                     std::chrono::milliseconds timeout = 5s);

  // Rows and columns count from 1.
  std::string RowText(int row) const;      // UTF-8, every column, trailing blanks kept
  std::u32string RowChars(int row) const;  // code points, a blank for an empty cell
  char32_t CharAt(int row, int column) const;
  int Foreground(int row, int column) const;  // libvterm palette index, -1 default
  int Background(int row, int column) const;
  // The same as DOS colour numbers (palette index with red and blue swapped).
  int DosForeground(int row, int column) const;
  int DosBackground(int row, int column) const;
  bool Blink(int row, int column) const;
  bool Bold(int row, int column) const;
  bool CursorVisible() const;
  int CursorRow() const;
  int CursorColumn() const;
  // libvterm's cursor shape: 1 block, 2 underline, 3 bar.
  int CursorShape() const { return cursor_shape_; }
  bool AlternateScreen() const { return alternate_screen_; }
  int Bells() const { return bells_; }

  // The exit status (128 + the signal when a signal ended it); nullopt on
  // timeout. Pumps the output meanwhile.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = 5s);
  // The signal that ended the program, 0 if it exited (valid after WaitForExit).
  int ExitSignal() const { return exit_signal_; }
  std::size_t BytesReceived() const { return received_.size(); }
  std::string Received() const { return received_; }  // raw bytes written to the terminal
  // What the program wrote to its stdout or stderr pipe so far.
  std::string StdoutText();
  std::string StderrText();
  pid_t Pid() const { return pid_; }

  void Resize(int rows, int columns);
  void Signal(int signal);

  // What else happens to the terminal (pty_session_terminal.cpp).
  // Bytes another program (a background job, `wall`) writes to the same
  // terminal: they change the screen, and the program is not told.
  void ShowFromAnotherProgram(std::string_view bytes);
  // A digit of the keypad, as the terminal sends it in its present keypad
  // mode: SS3 p..y in application mode, the plain digit otherwise.
  void PressKeypadDigit(int digit);
  // The terminal goes away (its window closed): the master side is closed.
  void HangUp();
  // What every cell shows (its character, background, and the foreground,
  // blink and bold of a character that is no blank), one row a line: for
  // comparing two screens cell for cell.
  std::string CellDump() const;
  std::string ScreenDump() const;  // all rows, for failure messages

  // Takes whatever output is waiting, waiting at most `timeout` for the first.
  void Pump(std::chrono::milliseconds timeout = 0ms);

 private:
  void Feed(const char* bytes, std::size_t length);
  void ReadPipe(int& fd, std::string& into);
  bool Reap(bool block);

  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  int stdin_pipe_ = -1;
  int stdout_pipe_ = -1;
  int stderr_pipe_ = -1;
  int pid_fd_ = -1;
  pid_t pid_ = -1;
  int rows_ = 25;
  int columns_ = 80;
  bool output_ended_ = false;
  bool exited_ = false;
  int exit_status_ = 0;
  int exit_signal_ = 0;
  bool cursor_visible_ = true;
  bool alternate_screen_ = false;
  int cursor_shape_ = 1;
  int bells_ = 0;
  std::optional<std::chrono::steady_clock::time_point> lone_escape_at_;
  std::string received_;
  std::string stdout_text_;
  std::string stderr_text_;
};

// The palette index a DOS colour 0-15 shows as.
int PaletteIndexOfDosColour(int dos_colour);

}  // namespace kelvor::e2e
