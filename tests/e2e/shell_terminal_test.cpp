// The program and its terminal: the cursor during a line entry, a terminal
// that shrinks and grows, signals, crashes, no terminal at all, keys from a
// pipe.
#include <signal.h>

#include "e2e/shell_fixture.h"
#include "support/case_names.h"

namespace kelvor::e2e {
namespace {

// Runs the program under unusual terminal conditions and checks both what it shows and how it
// leaves the terminal. Tests that need special options (size, TERM, pipes, locale) fill in
// RunOptions before Start; the others begin at the menu. The signal and crash tests note the byte
// count first and hand it to TerminalGivenBack, so that only output sent after the signal is
// judged. Where the program refuses to start, its stderr goes to a pipe and is read apart from the
// terminal's output.
constexpr int kVtermBlock = 1;
constexpr int kVtermUnderline = 2;

// Looks for the sequences that leave the alternate screen and show the cursor in the output after
// byte `from`, then asks the emulator whether both took effect. `from` must be a count taken
// earlier in the same session; past the end of the output, substr would throw.
bool TerminalGivenBack(PtySession& session, std::size_t from) {
  const std::string ending = session.Received().substr(from);
  return ending.find("\x1b[?1049l") != std::string::npos &&
         ending.find("\x1b[?25h") != std::string::npos && !session.AlternateScreen() &&
         session.CursorVisible();
}

TEST_F(ShellTest, LineEntryShowsAnUnderlineCursorAndABlockInInsertMode) {
  PtySession& session = StartAtMenu();
  session.Type("1");
  // The menu has no visible cursor, so a visible one on row 6 means the question is up and waiting
  // for its answer.
  ASSERT_TRUE(session.WaitFor([&] { return session.CursorVisible() && session.CursorRow() == 6; }))
      << session.ScreenDump();
  EXPECT_EQ(session.CursorShape(), kVtermUnderline);
  EXPECT_EQ(session.CursorColumn(), 62);
  session.Type("\x1b[2~");  // Ins
  // The new shape arrives some time after the key is typed, so it is waited for, not read at once.
  EXPECT_TRUE(session.WaitFor([&] { return session.CursorShape() == kVtermBlock; }));
  session.Type("N\r");
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();
  EXPECT_FALSE(session.CursorVisible());
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(ShellTest, ASmallTerminalShowsTheSizeNeededAndTheScreenComesBack) {
  RunOptions options = Options();
  options.rows = 20;
  options.columns = 60;
  PtySession& session = Start(options);
  ASSERT_TRUE(session.WaitForText("kelvor needs an 80x25 terminal; this one is 60x20."))
      << session.ScreenDump();
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
  EXPECT_TRUE(TextInColour(session, 13, 18, kTitleLine, 15));
  EXPECT_TRUE(RowBlank(session, 1));
  session.Type("x");
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();

  // Shrinking at the menu and growing back redraws the menu whole.
  session.Resize(25, 79);
  // The message gives columns first, while Resize takes rows first: Resize(25, 79) reads "79x25".
  // One column too few is enough to bring it up.
  ASSERT_TRUE(session.WaitForText("this one is 79x25.")) << session.ScreenDump();
  // A terminal larger than 80x25 leaves the picture at the same rows and columns, so the checks
  // below use the usual places.
  session.Resize(30, 100);
  ASSERT_TRUE(session.WaitForTextAt(17, 4, kBoxBottom)) << session.ScreenDump();
  EXPECT_TRUE(TextInColour(session, 4, 23, kMenuLine, 15));
  EXPECT_TRUE(TextInColour(session, 13, 29, "Exit to Dos", 11));
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

class EndingSignalTest : public ShellTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, EndsTheProgramWithTheTerminalGivenBack) {
  PtySession& session = StartAtMenu();
  const std::size_t before = session.BytesReceived();
  session.Signal(GetParam());
  ASSERT_TRUE(session.WaitForExit().has_value()) << session.ScreenDump();
  // The program must die of the very signal it was sent, not turn it into an ordinary exit status,
  // so its parent sees the true cause.
  EXPECT_EQ(session.ExitSignal(), GetParam());
  EXPECT_TRUE(TerminalGivenBack(session, before));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT),
                         [](const auto& param_info) { return SignalCaseName(param_info.param); });

TEST_F(ShellTest, ACrashGivesTheTerminalBackBeforeTheProcessDies) {
  PtySession& session = StartAtMenu();
  const std::size_t before = session.BytesReceived();
  session.Signal(SIGSEGV);
  ASSERT_TRUE(session.WaitForExit().has_value()) << session.ScreenDump();
  EXPECT_EQ(session.ExitSignal(), SIGSEGV);
  EXPECT_TRUE(TerminalGivenBack(session, before));
}

// Typed Ctrl+C arrives as byte 03h and leads to the break message and status 1, unlike a SIGINT
// sent from outside, which kills the program in EndingSignalTest.
TEST_F(ShellTest, ControlCAtTheMenuIsTheBreakKey) {
  PtySession& session = StartAtMenu();
  session.Type("\x03");
  ASSERT_TRUE(session.WaitForTextAt(15, 40, "*Break*")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1) << session.ScreenDump();
}

// Once the terminal is given back, Ctrl+Z typed on is a signal again, while
// the program is still on its way out: a flood of them must not reach
// curses' handler while curses frees the screen (that crashed the end).
TEST_F(ShellTest, SignalKeysTypedDuringTheEndNeitherCrashNorStopIt) {
  PtySession& session = StartAtMenu();
  session.Type("4");
  std::optional<int> status;
  // WaitForExit(0ms) only polls, so the keys keep coming until the program is gone. The bound ends
  // the loop if Ctrl+Z stopped the program; status is then still empty and fails the comparison
  // with 0.
  for (int tries = 0; tries < 1'000'000 && !status; ++tries) {
    session.Type("\x1a");
    status = session.WaitForExit(0ms);
  }
  EXPECT_EQ(status, 0) << session.ScreenDump();
  EXPECT_EQ(session.ExitSignal(), 0);
}

TEST_F(ShellTest, NoTerminalOnTheOutputGivesOneLineAndStatusOne) {
  RunOptions options = Options();
  options.stdout_to_pipe = true;
  options.stderr_to_pipe = true;
  PtySession& session = Start(options);
  ASSERT_EQ(session.WaitForExit(), 1);
  const std::string errors = session.StderrText();
  EXPECT_NE(errors.find("not a terminal"), std::string::npos) << errors;
  // The first newline must also be the last character, which makes it exactly one line. For empty
  // text both sides are npos and compare equal, so it is the message check above that rules out
  // silence.
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
  EXPECT_EQ(session.StdoutText(), "");
}

struct BadTerm {
  const char* name;
  const char* term;
  const char* message;
};

class BadTermTest : public ShellTest, public ::testing::WithParamInterface<BadTerm> {};

TEST_P(BadTermTest, GivesOneLineAndStatusOneWithoutTouchingTheTerminal) {
  RunOptions options = Options();
  options.env["TERM"] = GetParam().term;
  options.stderr_to_pipe = true;
  PtySession& session = Start(options);
  ASSERT_EQ(session.WaitForExit(), 1);
  EXPECT_EQ(session.ExitSignal(), 0);
  const std::string errors = session.StderrText();
  EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
  // No escape byte at all: the refusal has to come before anything is sent to set up the screen.
  EXPECT_EQ(session.Received().find('\x1b'), std::string::npos) << session.Received();
}

// The three ways TERM can fail: a type with no description, an empty value, treated as unset, and
// a known type that lacks cursor movement.
INSTANTIATE_TEST_SUITE_P(
    Terms, BadTermTest,
    ::testing::Values(BadTerm{"Unknown", "no-such-terminal-here",
                              "unknown terminal type \"no-such-terminal-here\""},
                      BadTerm{"Empty", "", "TERM is not set"},
                      BadTerm{"Dumb", "dumb", "cannot place the cursor"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ShellTest, KeysFromAPipeDriveTheProgram) {
  RunOptions options = Options();
  // Only the input is a pipe; the screen is still a terminal, so the usual waits work.
  options.stdin_from_pipe = true;
  PtySession& session = Start(options);
  ASSERT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
  session.Type("x");
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(ShellTest, EightColourTerminalsShowTheBrightHalfInBold) {
  RunOptions options = Options();
  // This type offers eight colours, so a bright colour comes as its number less 8, plus bold.
  // TextInColour would look for 14 or 15 here, so single cells are read instead.
  options.env["TERM"] = "xterm";
  PtySession& session = Start(options);
  ASSERT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
  // Yellow (14) is brown (6) in bold, bright white (15) white (7) in bold.
  EXPECT_EQ(session.DosForeground(14, 27), 6);
  EXPECT_TRUE(session.Bold(14, 27));
  EXPECT_EQ(session.DosForeground(13, 18), 7);
  EXPECT_TRUE(session.Bold(13, 18));
  session.Type("x");
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The locale cannot be loaded, yet its name asks for UTF-8, and the box lines and the square must
// not fall back to ASCII. The program is still at the title when the test ends; TearDown drops the
// session.
TEST_F(ShellTest, AUtf8LocaleThatIsNotInstalledStillGetsTheGlyphs) {
  RunOptions options = Options();
  options.env["LANG"] = "xx_NOWHERE.UTF-8";
  options.env["LC_ALL"] = "xx_NOWHERE.UTF-8";
  PtySession& session = Start(options);
  ASSERT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
  EXPECT_TRUE(TextInColour(session, 15, 28, "■ ", 13));
}

}  // namespace
}  // namespace kelvor::e2e
