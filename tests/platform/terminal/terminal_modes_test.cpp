/*
 * Checks the escape bytes that switch the keypad, mouse reports and cursor on and off. The setters
 * append to a string only when something changes, and Reassert and Undo build their strings from
 * what those calls left in force. The expected strings are exact, so the order of the modes is
 * checked as well.
 */
#include "platform/terminal/terminal_modes.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvor {
namespace {

// The strings are spelled out here, so the results do not depend on the terminal that runs the
// tests.
ModeStrings XtermModeStrings(bool linux_console = false) {
  return ModeStrings{.keypad_on = "\x1b[?1h\x1b=",
                     .keypad_off = "\x1b[?1l\x1b>",
                     .cursor_hidden = "\x1b[?25l",
                     .cursor_shown = "\x1b[?12l\x1b[?25h",
                     .linux_console = linux_console};
}

TEST(TerminalModes, SendsAChangeOnlyOnce) {
  TerminalModes modes(XtermModeStrings());
  std::string out;
  modes.SetKeypadTransmit(out, true);
  modes.SetKeypadTransmit(out, true);
  modes.SetMouseReports(out, true);
  modes.SetMouseReports(out, true);
  modes.SetCursorVisible(out, false);
  modes.SetCursorVisible(out, false);
  modes.SetCursorShape(out, CursorShape::Block);
  modes.SetCursorShape(out, CursorShape::Block);
  // Eight calls but four changes, in the order they were made.
  EXPECT_EQ(out, std::string("\x1b[?1h\x1b=") + std::string(kMouseReportsOn) + "\x1b[?25l\x1b[2 q");
  out.clear();
  modes.SetCursorShape(out, CursorShape::Underline);
  modes.SetMouseReports(out, false);
  EXPECT_EQ(out, std::string("\x1b[4 q") + std::string(kMouseReportsOff));
}

// What is in force is what a continue sends again and a stop undoes; what
// was never set is left to the terminal.
TEST(TerminalModes, ReassertsAndUndoesWhatIsInForce) {
  struct Case {
    const char* name;
    bool keypad, mouse, hidden, shape;
    std::string reassert, undo;
  };
  // Undo takes the mouse back before the keypad, the reverse of Reassert. It shows the cursor even
  // when nothing was set.
  const Case cases[] = {
      {"nothing set", false, false, false, false, "", "\x1b[?12l\x1b[?25h"},
      {"keypad", true, false, false, false, "\x1b[?1h\x1b=", "\x1b[?1l\x1b>\x1b[?12l\x1b[?25h"},
      {"mouse and keypad", true, true, false, false, "\x1b[?1h\x1b=" + std::string(kMouseReportsOn),
       std::string(kMouseReportsOff) + "\x1b[?1l\x1b>\x1b[?12l\x1b[?25h"},
      {"hidden cursor", false, false, true, false, "\x1b[?25l", "\x1b[?12l\x1b[?25h"},
      {"cursor shape", false, false, false, true, "\x1b[2 q\x1b[?12l\x1b[?25h", "\x1b[0 q"},
  };
  for (const Case& c : cases) {
    TerminalModes modes(XtermModeStrings());
    std::string out;
    if (c.keypad) modes.SetKeypadTransmit(out, true);
    if (c.mouse) modes.SetMouseReports(out, true);
    if (c.hidden) modes.SetCursorVisible(out, false);
    if (c.shape) {
      modes.SetCursorShape(out, CursorShape::Block);
      // Showing the cursor explicitly puts it into Reassert and out of Undo, which then resets
      // only the shape.
      modes.SetCursorVisible(out, true);
    }
    EXPECT_EQ(modes.Reassert(), c.reassert) << c.name;
    EXPECT_EQ(modes.Undo(), c.undo) << c.name;
    // Undoing keeps the list: the next continue sets the same again.
    EXPECT_EQ(modes.Reassert(), c.reassert) << c.name;
  }
}

// No setter has run here, yet UndoAll returns the undoing of each mode.
TEST(TerminalModes, UndoAllCoversEveryModeForTheCrashHandlers) {
  const TerminalModes modes(XtermModeStrings());
  EXPECT_EQ(modes.UndoAll(),
            std::string(kMouseReportsOff) + "\x1b[?1l\x1b>\x1b[0 q\x1b[?12l\x1b[?25h");
  const TerminalModes linux_modes(XtermModeStrings(true));
  EXPECT_NE(linux_modes.UndoAll().find("\x1b[?0c"), std::string::npos);
}

TEST(TerminalModes, ACursorForgottenIsSentAgain) {
  TerminalModes modes(XtermModeStrings());
  std::string out;
  modes.SetCursorVisible(out, false);
  modes.ForgetCursor();
  // Drops the first hide, so that only what is sent after ForgetCursor is compared.
  out.clear();
  modes.SetCursorVisible(out, false);
  EXPECT_EQ(out, "\x1b[?25l");
}

}  // namespace
}  // namespace kelvor
