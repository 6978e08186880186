#include "platform/terminal/curses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/locale.h"
#include "platform/terminal/character_decoder.h"
#include "platform/terminal/curses_display.h"
#include "platform/terminal/curses_input.h"
#include "platform/terminal/input_burst.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminfo_keys.h"

namespace kelvor {
namespace {

// What a crash leaves behind must still be a usable terminal: attributes
// off, every mode of the program's undone (the user's cursor, cursor keys
// and keypad in normal mode, no mouse reports), the main screen.
std::string CrashRestore(const std::string& undo_modes) {
  return "\x1b[0m" + undo_modes + "\x1b[?1049l";
}

// The display and the input, each its own half, behind one terminal.
class CursesTerminal final : public Terminal {
 public:
  CursesTerminal(SCREEN* screen, bool utf8, bool linux_console, InputSource source)
      : display_(screen, utf8, linux_console),
        input_(KeyDecoder(LearnKeySequences(), CharacterDecoder(LocaleCharacterSet()), source),
               source, display_) {}
  ~CursesTerminal() override { Restore(); }

  void Present(const Video& video) override {
    if (active_) display_.Present(video);
  }
  void Repaint() override { display_.RepaintAtNextPresent(); }
  std::string UndoAllModes() const { return display_.UndoAllModes(); }
  void WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys) override {
    if (!active_) return;
    const std::size_t before = keys.size();
    input_.WaitForKeys(deadline, keys);
    burst_.NoteRead(keys.size() - before, Clock::now());
  }
  void TakeWaitingKeys(std::vector<KeyEvent>& keys) override {
    if (!active_) return;
    const std::size_t before = keys.size();
    input_.TakeWaitingKeys(keys);
    burst_.NoteRead(keys.size() - before, Clock::now());
  }
  void SetMouseReports(bool on) override {
    if (active_) input_.SetMouseReports(on);
  }
  std::optional<MouseEvent> TakeMouseEvent() override { return input_.TakeMouseEvent(); }
  bool MouseEventWaiting() const override { return input_.MouseEventWaiting(); }
  int PendingSignal() const override { return input_.PendingSignal(); }
  bool InputEnded() const override { return input_.InputEnded(); }
  void Bell() override {
    if (active_ && burst_.BellRings(Clock::now())) display_.Bell();
  }
  Clock::time_point Now() const override { return Clock::now(); }
  bool InputRedirected() const override { return input_.Source() == InputSource::Pipe; }
  bool OutputRedirected() const override { return isatty(STDOUT_FILENO) == 0; }
  bool ScreenOutOfSight() const override { return active_ && CursesDisplay::TooSmall(); }
  void Restore() override;

 private:
  CursesDisplay display_;
  CursesInput input_;
  InputBurst burst_;
  bool active_ = true;
};

void CursesTerminal::Restore() {
  if (!active_) return;
  active_ = false;
  SetCrashRestoreActive(false);
  input_.EndMouseReports();
  // A signal ends the program without its picture: the terminal may be gone
  // or its user may want it back as it was.
  display_.Restore(ReceivedEndingSignal() == 0 && !input_.HungUp());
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

  const InputSource source = isatty(STDIN_FILENO) ? InputSource::Terminal : InputSource::Pipe;
  if (source == InputSource::Pipe) {
    if (std::optional<std::string> too_small = TooSmallForKeysFromAPipe(type)) {
      error = *too_small;
      return nullptr;
    }
  }

  // Our handlers go in first, so curses leaves SIGINT and SIGTERM, the
  // size, the stop and the continue to us.
  InstallEndingSignalHandlers();
  InstallTerminalSignalHandlers();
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
  if (source == InputSource::Terminal) {
    raw();  // Ctrl+C, Ctrl+S, Ctrl+Q and Ctrl+Z are keys
  } else {
    // The keys come from elsewhere and nothing reads the terminal's own:
    // Ctrl+C typed there must still end the program, as a signal.
    cbreak();
  }
  noecho();
  nonl();
  keypad(stdscr, TRUE);  // the keys send what the description says
  typeahead(-1);         // a flood of keys must not hold back the screen
  leaveok(stdscr, TRUE);
  // Curses takes the screen and clears it now; every frame after that is
  // ours, so curses' own picture must never be sent over it.
  wrefresh(stdscr);
  if (LINES < kScreenRows || COLS < kScreenColumns) AskForTheScreenSize();

  const bool linux_console = std::strncmp(type, "linux", 5) == 0;
  auto terminal = std::make_unique<CursesTerminal>(screen, utf8, linux_console, source);
  if (have_settings) {
    InstallCrashHandlers(STDOUT_FILENO, settings, CrashRestore(terminal->UndoAllModes()));
    SetCrashRestoreActive(true);
  }
  return terminal;
}

}  // namespace kelvor
