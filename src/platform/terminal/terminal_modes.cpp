/*
 * Builds the byte strings that switch terminal modes and notes what was last asked for; sending
 * them is left to the caller. Each setter compares the request with its note, appends bytes only
 * on a difference, then updates the note. Reassert and Undo are built from the notes and leave
 * them unchanged, so one can follow the other around a stop.
 */
#include "platform/terminal/terminal_modes.h"

#include "platform/terminal/terminfo_capability.h"

namespace kelvor {

ModeStrings ModeStringsOfThisTerminal(bool linux_console) {
  return ModeStrings{.keypad_on = Capability("smkx"),
                     .keypad_off = Capability("rmkx"),
                     .cursor_hidden = Capability("civis"),
                     .cursor_shown = Capability("cnorm"),
                     .linux_console = linux_console};
}

void TerminalModes::SetKeypadTransmit(std::string& out, bool on) {
  if (keypad_ == on) return;
  out += on ? strings_.keypad_on : strings_.keypad_off;
  keypad_ = on;
}

void TerminalModes::SetCursorVisible(std::string& out, bool visible) {
  // An unset optional equals neither true nor false, so the first request, and the first after
  // ForgetCursor, goes out.
  if (cursor_visible_ == visible) return;
  out += visible ? strings_.cursor_shown : strings_.cursor_hidden;
  cursor_visible_ = visible;
}

void TerminalModes::SetCursorShape(std::string& out, CursorShape shape) {
  if (cursor_shape_ == shape) return;
  out += ShapeBytes(shape);
  cursor_shape_ = shape;
}

void TerminalModes::SetMouseReports(std::string& out, bool on) {
  if (mouse_ == on) return;
  out += on ? kMouseReportsOn : kMouseReportsOff;
  mouse_ = on;
}

std::string TerminalModes::ShapeBytes(std::optional<CursorShape> shape) const {
  // An empty shape is unequal to Block and selects the reset sequence below.
  const bool block = shape == CursorShape::Block;
  if (strings_.linux_console) return !shape ? "\x1b[?0c" : block ? "\x1b[?6c" : "\x1b[?2c";
  return !shape ? "\x1b[0 q" : block ? "\x1b[2 q" : "\x1b[4 q";
}

std::string TerminalModes::Reassert() const {
  std::string out;
  if (keypad_) out += strings_.keypad_on;
  if (mouse_) out += kMouseReportsOn;
  if (cursor_shape_) out += ShapeBytes(cursor_shape_);
  if (cursor_visible_) out += *cursor_visible_ ? strings_.cursor_shown : strings_.cursor_hidden;
  return out;
}

std::string TerminalModes::Undo() const {
  std::string out;
  if (mouse_) out += kMouseReportsOff;
  if (keypad_) out += strings_.keypad_off;
  if (cursor_shape_) out += ShapeBytes(std::nullopt);
  // An unknown state counts as hidden too, so the cursor is not left invisible.
  if (cursor_visible_ != true) out += strings_.cursor_shown;
  return out;
}

std::string TerminalModes::UndoAll() const {
  return std::string(kMouseReportsOff) + strings_.keypad_off + ShapeBytes(std::nullopt) +
         strings_.cursor_shown;
}

}  // namespace kelvor
