// The terminal modes the program sets, kept in one list: what is in force is
// sent again when the program continues after a stop (a shell, tmux or the
// job's other programs may have changed any of them meanwhile), and the same
// list undoes them at a stop, at the end and after a crash.
#pragma once

#include <optional>
#include <string>

#include "platform/video.h"

namespace kelvor {

// The bytes that set and undo each mode on one terminal.
struct ModeStrings {
  std::string keypad_on, keypad_off;        // smkx, rmkx: the keys send what the description says
  std::string cursor_hidden, cursor_shown;  // civis, cnorm
  bool linux_console = false;               // its own cursor shapes
};

// The mode strings of the terminal curses has set up.
ModeStrings ModeStringsOfThisTerminal(bool linux_console);

// The mouse reports: button presses and releases, in the SGR form.
inline constexpr std::string_view kMouseReportsOn = "\x1b[?1000h\x1b[?1006h";
inline constexpr std::string_view kMouseReportsOff = "\x1b[?1006l\x1b[?1000l";

class TerminalModes {
 public:
  explicit TerminalModes(ModeStrings strings) : strings_(std::move(strings)) {}

  // Each appends the bytes of a change, where it is one, to `out`.
  void SetKeypadTransmit(std::string& out, bool on);
  void SetCursorVisible(std::string& out, bool visible);
  void SetCursorShape(std::string& out, CursorShape shape);
  void SetMouseReports(std::string& out, bool on);
  // Notes that the terminal was told what the modes' own bytes did not say:
  // curses has just sent its keypad string, or a program has hidden the
  // cursor.
  void NoteKeypadTransmit(bool on) { keypad_ = on; }
  // The cursor's state is not known any more (a new size, another
  // program's output): the next change is sent whatever it is.
  void ForgetCursor() { cursor_visible_.reset(); }

  bool MouseReports() const { return mouse_; }
  bool CursorVisible() const { return cursor_visible_.value_or(true); }

  // The bytes that set every mode in force again.
  std::string Reassert() const;
  // The bytes that undo every mode in force; they stay noted, for Reassert.
  std::string Undo() const;
  // The bytes that undo every mode of the list, in force or not: what a
  // crash handler, which cannot ask, writes.
  std::string UndoAll() const;

 private:
  std::string ShapeBytes(std::optional<CursorShape> shape) const;

  ModeStrings strings_;
  bool keypad_ = false;
  bool mouse_ = false;
  std::optional<bool> cursor_visible_;       // as last sent; unknown at first
  std::optional<CursorShape> cursor_shape_;  // none sent: the terminal's own
};

}  // namespace kelvor
