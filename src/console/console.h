// The text console the operations speak to: the screen (pages, cursor, text
// window, colours), the keyboard (trap keys, type-ahead, break), prompted line
// entry, the bell and a tone, and the waits between them on the terminal.
// Arguments out of their limits raise error 5.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/line_end.h"
#include "console/screen.h"
#include "platform/interruption.h"
#include "platform/terminal/speaker.h"
#include "platform/terminal/terminal.h"
#include "platform/video.h"

namespace kelvor {

// While it lives, a long step that calls CheckInterruption is ended by a break
// or an ending signal as a wait for a key would be.
class Console final : private InterruptionCheck {
 public:
  explicit Console(Terminal& terminal);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- Screen ---------------------------------------------------------------
  // Mode 0 is 80x25 colour text. A page of -1 is "not given".
  void SetScreen(int mode, int active_page = -1, int visible_page = -1) {
    screen_.SetScreen(mode, active_page, visible_page);
  }
  void CopyPage(int source, int target) { screen_.CopyPage(source, target); }
  void SetTextWindow(int top, int bottom) { screen_.SetTextWindow(top, bottom); }
  void ClearWindow() { screen_.ClearWindow(); }
  // A background of -1 keeps the current one.
  void SetColour(int foreground, int background = -1) { screen_.SetColour(foreground, background); }
  void MoveCursor(int row, int column) { screen_.MoveCursor(row, column); }
  void PrintText(std::string_view text, LineEnd line_end) { screen_.PrintText(text, line_end); }
  void PrintInteger(int value, LineEnd line_end) { screen_.PrintInteger(value, line_end); }
  int CursorColumn() const { return screen_.CursorColumn(); }
  int CursorRow() const { return screen_.CursorRow(); }
  int ScreenCharAt(int row, int column) const { return screen_.ScreenCharAt(row, column); }

  // --- Keyboard and traps ---------------------------------------------------
  // The oldest waiting key as key text: "", one character, or "\0" + scan code.
  std::string ReadKeyNoWait();
  // Blocks (without spinning) until a key is waiting in the buffer, a mouse
  // event has come, or a trap has fired. The idle wait of a loop that reads
  // with ReadKeyNoWait (and TakeMouseEvent) or checks traps.
  void WaitForInput();
  // Blocks (without spinning) until a trap has fired; keys that no trap takes
  // stay in the buffer. The idle wait of a loop of CheckTraps calls.
  void WaitForTrap();
  void DefineTrapKey(int slot, int shift_state, int scan_code) {
    keyboard_.DefineTrapKey(slot, shift_state, scan_code);
  }
  void SetTrapHandler(int slot, std::function<void()> handler) {
    keyboard_.SetTrapHandler(slot, std::move(handler));
  }
  void EnableTrap(int slot) { keyboard_.EnableTrap(slot); }
  void DisableTrap(int slot) { keyboard_.DisableTrap(slot); }
  void CheckTraps() { keyboard_.CheckTraps(); }
  TrapState TrapStateOf(int slot) const { return keyboard_.TrapStateOf(slot); }

  // --- Mouse ----------------------------------------------------------------
  // Turns the terminal's mouse reports on or off (they start off). Off, the
  // events not yet taken are dropped.
  void SetMouseReports(bool on);
  // The oldest mouse event that has come, without waiting.
  std::optional<MouseEvent> TakeMouseEvent();

  // --- Line entry -----------------------------------------------------------
  std::string PromptText(std::string_view prompt);
  short PromptInteger(std::string_view prompt);

  // --- Sound ----------------------------------------------------------------
  void Beep();
  void Tone(int frequency, int ticks);

  // --- End ------------------------------------------------------------------
  // Puts the screen back in its start-up setting (pages, cursor) and shows it.
  // The caller closes the files and ends the process.
  void RestoreStartupScreen();
  // The normal end: throws ProgramEnded for the top of the program.
  [[noreturn]] void EndProgram();
  // Brings the terminal up to date (done by itself before every wait).
  void Present();
  // Empties the keyboard buffer, takes a short look for keys still arriving
  // and drops them too, then waits for one key (the error report's
  // "Hit any key"). Ctrl+C is an ordinary key here.
  void WaitForAnyKeyDiscardingTypeAhead();

  Terminal& GetTerminal() { return terminal_; }
  const Video& GetVideo() const { return screen_.GetVideo(); }
  // The attribute printing uses now.
  std::uint8_t CurrentAttribute() const { return screen_.CurrentAttribute(); }
  int WindowTop() const { return screen_.WindowTop(); }
  int WindowBottom() const { return screen_.WindowBottom(); }

 private:
  // Takes what the terminal has (waiting until `deadline`) and matches each
  // press against the traps.
  void PumpKeys(Clock::time_point deadline);
  // A pending signal that ends the program is thrown as SignalReceived.
  void EndAtSignal() const;
  // Matches each press against the traps; a press past the buffer's limit
  // beeps (once for the lot) and is dropped.
  void TakeKeys(const std::vector<KeyEvent>& keys);
  void CheckNow() override;
  Clock::time_point Now() const override { return terminal_.Now(); }
  void WaitUntil(Clock::time_point time);
  KeyEvent WaitForKey();
  std::string EnterLine();
  // The prompt, "? ", the entered line and its line end.
  std::string AskLine(std::string_view prompt);
  void RedoFromStart();

  Terminal& terminal_;
  Speaker speaker_;
  Screen screen_;
  Keyboard keyboard_;
};

}  // namespace kelvor
