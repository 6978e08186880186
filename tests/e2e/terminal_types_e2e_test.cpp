// The terminals and sizes people have: keys from a pipe or a file in a
// terminal too small, the notice inside tmux, the screen left after the end
// on terminals with and without an alternate screen and on a light
// background, a cursor that cannot be hidden, and a resize in the middle of
// a frame.
#include <fstream>

#include "e2e/shell_fixture.h"
#include "support/case_names.h"

namespace kelvor::e2e {
namespace {

// --- Keys from a pipe or a file, at each size -------------------------------

struct ScriptedSize {
  const char* label;
  int rows;
  int columns;
  bool from_file;  // else from a pipe
  bool fits;
  bool size_unknown = false;  // the terminal's description decides: 80x24
};

class ScriptedRunTest : public ShellTest, public ::testing::WithParamInterface<ScriptedSize> {};

// Nobody can resize the terminal of a script: one that is too small ends
// the run at once with both sizes, and the screen is never taken.
TEST_P(ScriptedRunTest, RunsWhereItFitsAndEndsAtOnceWhereNot) {
  const ScriptedSize& size = GetParam();
  RunOptions options = Options();
  options.rows = size.rows;
  options.columns = size.columns;
  options.size_unknown = size.size_unknown;
  options.stderr_to_pipe = true;
  if (size.from_file) {
    options.stdin_file = (directory_ / "keys").string();
    std::ofstream(options.stdin_file) << "x4";
  } else {
    options.stdin_from_pipe = true;
  }
  PtySession& session = Start(options);
  if (!size.from_file) session.Type("x4");
  const std::optional<int> status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "a script never hangs\n" << session.ScreenDump();
  if (size.fits) {
    EXPECT_EQ(status, 0) << session.StderrText();
    EXPECT_EQ(session.StderrText(), "");
    EXPECT_TRUE(TextInColour(session, 13, 29, "Exit to Dos", 11)) << session.ScreenDump();
    return;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(session.StderrText(), "kelvor: the terminal is " + std::to_string(size.columns) + "x" +
                                      std::to_string(size.rows) + "; kelvor needs 80x25\n");
  EXPECT_EQ(session.Received().find("Quibendorf"), std::string::npos);
  EXPECT_EQ(session.Received().find("\x1b[?1049h"), std::string::npos) << "the screen was taken";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScriptedRunTest,
                         ::testing::Values(ScriptedSize{"Pipe80x24", 24, 80, false, false},
                                           ScriptedSize{"File80x24", 24, 80, true, false},
                                           ScriptedSize{"Pipe79x25", 25, 79, false, false},
                                           ScriptedSize{"File79x25", 25, 79, true, false},
                                           ScriptedSize{"Pipe1x1", 1, 1, false, false},
                                           ScriptedSize{"File1x1", 1, 1, true, false},
                                           ScriptedSize{"FileOfUnknownSize", 24, 80, true, false,
                                                        true},
                                           ScriptedSize{"Pipe80x25", 25, 80, false, true},
                                           ScriptedSize{"File80x25", 25, 80, true, true},
                                           ScriptedSize{"Pipe300x100", 100, 300, false, true},
                                           ScriptedSize{"File300x100", 100, 300, true, true}),
                         LabelledCaseName{});

// --- The notice where the program runs -----------------------------------------

TEST_F(ShellTest, InsideTmuxTheNoticeNamesTheStatusLine) {
  RunOptions options = Options();
  options.rows = 24;
  options.env["TMUX"] = "/tmp/tmux-1000/default,4242,0";
  PtySession& session = Start(options);
  ASSERT_TRUE(session.WaitForText("tmux set -g status off")) << session.ScreenDump();
  EXPECT_TRUE(session.WaitForText("the window needs 80x26 with the status line, 80x25 without"))
      << session.ScreenDump();
  EXPECT_EQ(session.ScreenDump().find("xterm -geometry"), std::string::npos);
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
}

TEST_F(ShellTest, AOneCellTerminalShowsWhatFitsAndComesBack) {
  RunOptions options = Options();
  options.rows = 1;
  options.columns = 1;
  PtySession& session = Start(options);
  ASSERT_TRUE(session.WaitForTextAt(1, 1, ".")) << session.ScreenDump();
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
}

// --- The screen left after the end ------------------------------------------------

struct TermCase {
  const char* label;
  const char* term;
  int colour;  // "Exit to Dos" in this terminal's colours; -1: no colours
  bool light;
  int rows = 25;
  int columns = 80;
};

class ScreenLeftTest : public ShellTest, public ::testing::WithParamInterface<TermCase> {};

// Key 4 leaves the menu where it was, a solid block of 80 columns in its
// colours on any background, with the prompt below it.
TEST_P(ScreenLeftTest, IsSolidAndInPlaceWithThePromptBelow) {
  const TermCase& c = GetParam();
  RunOptions options = Options();
  options.env["TERM"] = c.term;
  options.light_background = c.light;
  options.rows = c.rows;
  options.columns = c.columns;
  PtySession& session = Start(options);
  ASSERT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
  session.Type("x");
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();
  session.Type("4");
  ASSERT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(session.RowText(3).find(kBoxTop), 3u) << "the box top in place\n"
                                                  << session.ScreenDump();
  EXPECT_EQ(session.RowText(13).find("Exit to Dos"), 28u) << session.ScreenDump();
  if (c.colour >= 0) {
    EXPECT_EQ(session.DosForeground(13, 29), c.colour);
    for (int row = 1; row <= 17; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(session.Background(row, column), 0)
            << "row " << row << " column " << column << "\n"
            << session.ScreenDump();
      }
    }
  }
  EXPECT_EQ(session.CursorRow(), 18) << session.ScreenDump();
  EXPECT_EQ(session.CursorColumn(), 1);
  for (int row = 18; row <= c.rows; ++row) EXPECT_TRUE(RowBlank(session, row)) << row;
}

INSTANTIATE_TEST_SUITE_P(
    Terms, ScreenLeftTest,
    ::testing::Values(TermCase{"Xterm256OnDark", "xterm-256color", 11, false},
                      TermCase{"Xterm256OnLight", "xterm-256color", 11, true},
                      TermCase{"XtermEightColours", "xterm", 3, true},
                      TermCase{"ScreenOnLight", "screen", 3, true},
                      TermCase{"TmuxOnLight", "tmux-256color", 11, true},
                      TermCase{"LinuxWithoutAlternateScreen", "linux", 3, false},
                      TermCase{"LinuxOnLight", "linux", 3, true},
                      TermCase{"Vt100", "vt100", -1, true},
                      TermCase{"Large300x100", "xterm-256color", 11, true, 100, 300}),
    LabelledCaseName{});

// --- The cursor where it cannot be hidden -------------------------------------------

// vt100 has no way to hide the cursor: outside a line entry it waits in the
// last cell, out of the way.
TEST_F(ShellTest, ACursorThatCannotBeHiddenIsParkedInTheLastCell) {
  RunOptions options = Options();
  options.env["TERM"] = "vt100";
  PtySession& session = Start(options);
  ASSERT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
  EXPECT_TRUE(session.WaitFor([&] {
    return session.CursorRow() == 25 && session.CursorColumn() == 80;
  })) << session.ScreenDump();
  session.Type("x");
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();
  EXPECT_TRUE(session.WaitFor([&] {
    return session.CursorRow() == 25 && session.CursorColumn() == 80;
  })) << session.ScreenDump();
  session.Type("1");
  // The line entry shows it where the answer goes.
  ASSERT_TRUE(session.WaitFor([&] { return session.CursorRow() == 6; })) << session.ScreenDump();
  EXPECT_EQ(session.CursorColumn(), 62);
}

// --- A resize in the middle of a frame ---------------------------------------------

// A new size redraws the whole frame after one clear, not curses' and ours.
TEST_F(ShellTest, AResizeClearsOnceAndDrawsTheFrameAgain) {
  PtySession& session = StartAtMenu();
  const std::size_t before = session.BytesReceived();
  session.Resize(26, 80);
  const auto since = [&] { return session.Received().substr(before); };
  ASSERT_TRUE(session.WaitFor([&] { return since().find("Enter Selection") != std::string::npos; }))
      << session.ScreenDump();
  const std::string redraw = since();
  EXPECT_EQ(redraw.find("\x1b[2J"), redraw.rfind("\x1b[2J"));
  EXPECT_NE(redraw.find("\x1b[2J"), std::string::npos);
  EXPECT_TRUE(TextInColour(session, 13, 29, "Exit to Dos", 11));
}

// The terminal shrinks and grows back while the chooser's frame is on its
// way: whatever was cut off, the frame ends up whole.
TEST_F(ShellTest, AResizeDuringAFrameEndsWithTheWholeFrame) {
  std::ofstream(directory_ / "CATLOG.CFG") << "";
  for (int i = 1; i <= 40; ++i) std::ofstream(directory_ / ("F" + std::to_string(i) + ".CFG"));
  PtySession& session = StartAtMenu();
  session.Type("3");
  session.Resize(24, 80);
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForTextAt(1, 29, " Choose Configuration File ")) << session.ScreenDump();
  EXPECT_TRUE(session.WaitForTextAt(9, 7, "CATLOG.CFG")) << session.ScreenDump();
  EXPECT_TRUE(session.WaitFor([&] { return session.DosBackground(9, 7) == 1; }));
  for (int column = 1; column <= 80; ++column)
    EXPECT_EQ(session.Background(2, column) >= 0, true) << column << session.ScreenDump();
  session.Type("\x1b");
  EXPECT_TRUE(session.WaitForText("Enter Selection")) << session.ScreenDump();
}

}  // namespace
}  // namespace kelvor::e2e
