// The terminals people have: one too small at the start, the screen left
// on the normal screen after the end, a locale without UTF-8, and keys that
// come from a pipe.
#include <signal.h>

#include <fstream>

#include "e2e/shell_fixture.h"
#include "e2e/support/board_text.h"
#include "e2e/support/temporary_drive.h"
#include "support/case_names.h"

namespace kelvor::e2e {
namespace {

// --- A terminal too small at the start --------------------------------------

struct SmallStart {
  const char* label;
  int rows;
  int columns;
  bool whole_notice;  // room for all of it; else the size and the way out
};

// The words on the screen in order, whatever the line breaks.
std::string ScreenWords(const PtySession& session) {
  std::string words;
  for (int row = 1; row <= 25; ++row) {
    for (const char c : session.RowText(row) + " ") {
      if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
      words += c;
    }
  }
  return words;
}

class SmallTerminalTest : public ShellTest, public ::testing::WithParamInterface<SmallStart> {
 protected:
  PtySession& StartSmall() {
    RunOptions options = Options();
    options.rows = GetParam().rows;
    options.columns = GetParam().columns;
    options.stderr_to_pipe = true;
    PtySession& session = Start(options);
    const std::string has =
        std::to_string(GetParam().columns) + "x" + std::to_string(GetParam().rows);
    EXPECT_TRUE(session.WaitFor([&] {
      return ScreenWords(session).find("this one is " + has + ".") != std::string::npos;
    })) << session.ScreenDump();
    return session;
  }
};

TEST_P(SmallTerminalTest, SaysWhatToDoDropsKeysAndComesBackWhenResized) {
  PtySession& session = StartSmall();
  // The terminal was asked once for the size.
  const std::string received = session.Received();
  ASSERT_NE(received.find("\x1b[8;25;80t"), std::string::npos);
  EXPECT_EQ(received.find("\x1b[8;25;80t"), received.rfind("\x1b[8;25;80t"));
  // Nothing of the program's screen is drawn out of sight.
  EXPECT_EQ(received.find("Quibendorf"), std::string::npos);
  const std::string words = ScreenWords(session);
  std::vector<std::string> parts{"kelvor needs an 80x25 terminal", "Ctrl+C quits."};
  if (GetParam().whole_notice) {
    parts.insert(parts.end(), {"xterm -geometry 80x25", "the window's menu"});
  }
  for (const std::string& part : parts) {
    EXPECT_NE(words.find(part), std::string::npos) << part << "\n" << session.ScreenDump();
  }
  EXPECT_EQ(words.find("resize -s"), std::string::npos) << "the request the terminal ignored";

  // Keys ring the bell and never reach the program: the title is still
  // waiting for its key after the resize (x would have led to the menu, 4
  // from there to the end).
  const int bells = session.Bells();
  session.Type("x4");
  ASSERT_TRUE(session.WaitFor([&] { return session.Bells() > bells; })) << session.ScreenDump();
  // Still too small after a resize: the notice follows the size.
  session.Resize(GetParam().rows, GetParam().columns - 1);
  const std::string still =
      std::to_string(GetParam().columns - 1) + "x" + std::to_string(GetParam().rows) + ".";
  ASSERT_TRUE(session.WaitFor([&] {
    return ScreenWords(session).find("this one is " + still) != std::string::npos;
  })) << session.ScreenDump();
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
  EXPECT_TRUE(TextInColour(session, 13, 18, kTitleLine, 15));
  session.Type("x");
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_P(SmallTerminalTest, ControlCStillQuits) {
  PtySession& session = StartSmall();
  // One Ctrl+C, as the notice says: the break's report asks for no key out
  // of sight.
  session.Type("\x03");
  EXPECT_EQ(session.WaitForExit(), 1) << session.ScreenDump();
  EXPECT_EQ(session.StderrText(), "*Break*\n");
  // The title was never in sight, so it is not left behind either: the
  // notice is, and the break is said once, on stderr.
  EXPECT_EQ(session.Received().find("Quibendorf"), std::string::npos);
  EXPECT_EQ(session.ScreenDump().find("Break"), std::string::npos) << session.ScreenDump();
  EXPECT_FALSE(session.AlternateScreen());
  const std::string words = ScreenWords(session);
  // On a terminal of few rows the prompt's row pushes the first one off.
  if (GetParam().whole_notice) {
    EXPECT_NE(words.find("kelvor needs an 80x25 terminal"), std::string::npos) << words;
  }
  EXPECT_NE(words.find("Ctrl+C quits."), std::string::npos) << words;
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallTerminalTest,
                         ::testing::Values(SmallStart{"Default80x24", 24, 80, true},
                                           SmallStart{"Narrow40x20", 20, 40, true},
                                           SmallStart{"Tiny30x5", 5, 30, false},
                                           SmallStart{"OneColumnShort79x25", 25, 79, true}),
                         LabelledCaseName{});

// --- The screen that stays after the end --------------------------------------

struct EndStep {
  std::string wait_for;  // on the program's screen
  std::string keys;
};

struct EndCase {
  const char* label;
  std::vector<std::string> args;
  std::vector<EndStep> steps;
  bool hit_any_key;  // the error report waits for a key
  int status;
  PlacedText kept;  // on the normal screen afterwards
  int prompt_row;   // the shell's prompt: below the picture and the cursor
};

class ScreenAfterTheEndTest : public ShellTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ScreenAfterTheEndTest, StaysOnTheNormalScreenWithThePromptBelowIt) {
  const EndCase& end = GetParam();
  std::ofstream(directory_ / "CATLOG.CFG") << FreshConfigurationBytes();
  // The CNAMES that INIT is told of is there: an answer that led nowhere
  // would be named on stderr.
  std::filesystem::create_directories(directory_ / "PCB");
  std::ofstream(directory_ / "PCB" / "CNAMES") << "";
  RunOptions options = Options();
  options.args = end.args;
  options.stderr_to_pipe = true;  // the normal screen holds only what the program left
  PtySession& session = Start(options);
  for (const EndStep& step : end.steps) {
    ASSERT_TRUE(session.WaitForText(step.wait_for)) << session.ScreenDump();
    session.Type(step.keys);
  }
  const std::optional<int> status =
      end.hit_any_key ? HitAnyKeyAndWaitForExit(session) : session.WaitForExit();
  ASSERT_EQ(status, end.status) << session.ScreenDump();
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(TextInColour(session, end.kept.row, end.kept.column, end.kept.text, end.kept.colour))
      << session.ScreenDump();
  EXPECT_EQ(session.CursorRow(), end.prompt_row) << session.ScreenDump();
  EXPECT_EQ(session.CursorColumn(), 1);
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_FALSE(RowBlank(session, end.prompt_row - 1) && RowBlank(session, end.prompt_row - 2))
      << "no blank rows printed below the picture\n"
      << session.ScreenDump();
  const std::string errors = session.StderrText();
  EXPECT_EQ(errors.empty(), !end.hit_any_key) << errors;
  if (end.hit_any_key) {
    EXPECT_EQ(errors.find("File not found in line 0"), 0u) << errors;
  }
  for (int row = end.prompt_row; row <= 25; ++row) {
    EXPECT_TRUE(RowBlank(session, row)) << "row " << row << "\n" << session.ScreenDump();
  }
}

const EndStep kTitle{"Torvi Software Design", "x"};

INSTANTIATE_TEST_SUITE_P(
    Ends, ScreenAfterTheEndTest,
    ::testing::Values(EndCase{"Init",
                              {"INIT"},
                              {{"Path to CNAMES.___ File? ", "C:\\PCB\\CNAMES\r"}},
                              false,
                              0,
                              {4, 1, "Path to CNAMES.___ File? C:\\PCB\\CNAMES", 7},
                              6},
                      EndCase{"KeyFour",
                              {},
                              {kTitle, {"Enter Selection: ", "4"}},
                              false,
                              0,
                              {13, 29, "Exit to Dos", 11},
                              18},
                      EndCase{"ErrorReport",
                              {},
                              {kTitle, {"Enter Selection: ", "3"}, {"CATLOG.CFG", "\r"}},
                              true,
                              1,
                              // The report went with the chooser's page; the
                              // start-up page stays.
                              {13, 29, "Exit to Dos", 11},
                              18}),
    LabelledCaseName{});

TEST_F(ShellTest, ASignalEndLeavesNoScreenBehind) {
  PtySession& session = StartAtMenu();
  session.Signal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit().has_value());
  EXPECT_FALSE(session.AlternateScreen());
  for (int row = 1; row <= 25; ++row) EXPECT_TRUE(RowBlank(session, row)) << session.ScreenDump();
}

// --- Type-ahead -------------------------------------------------------------

TEST_F(ShellTest, KeysPastedAtTheTitleKeepOnlyFifteenForLater) {
  std::ofstream(directory_ / "CATLOG.CFG") << "";
  PtySession& session = StartAtTitle();
  session.Type(std::string(40, 'y'));  // one takes the title away, 14 wait
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();
  EXPECT_EQ(session.Bells(), 1);
  session.Type("1");
  const std::string question = "if it already exists, continue? ";
  ASSERT_TRUE(session.WaitForText(question + std::string(14, 'y'))) << session.ScreenDump();
  EXPECT_FALSE(session.WaitForText(question + std::string(15, 'y'), 200ms)) << session.ScreenDump();
}

// --- A locale without UTF-8 -------------------------------------------------

TEST_F(ShellTest, ALocaleWithoutUtf8DrawsBoxesThroughTheAlternateCharacters) {
  RunOptions options = Options();
  options.env["LANG"] = "C";
  options.env["LC_ALL"] = "C";
  PtySession& session = Start(options);
  std::string rule;
  for (int i = 0; i < 72; ++i) rule += "─";
  ASSERT_TRUE(session.WaitForTextAt(16, 4, "└" + rule + "┘")) << session.ScreenDump();
  EXPECT_TRUE(TextInColour(session, 4, 4, "┌" + rule + "┐", 11));
  EXPECT_TRUE(TextInColour(session, 15, 28, "# ", 13)) << "no such glyph: an ASCII stand-in";
  // No byte of the upper half is sent: the locale has no meaning for them.
  for (const char c : session.Received()) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  session.Type("x");
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
  // The screen left behind is drawn the same way.
  EXPECT_TRUE(TextInColour(session, 3, 4, "┌" + rule + "┐", 9)) << session.ScreenDump();
}

// --- Keys from a pipe -------------------------------------------------------

struct PipedKeys {
  const char* label;
  std::string keys;  // written into the pipe at once
  bool close;        // the input ends after them
  int status;
  std::string errors;
  std::string shown = "";  // on the screen left after the end
};

class PipedKeysTest : public ShellTest, public ::testing::WithParamInterface<PipedKeys> {};

TEST_P(PipedKeysTest, AreTypedOneAtATimeWhenTheProgramWaitsForAKey) {
  RunOptions options = Options();
  options.stdin_from_pipe = true;
  options.stderr_to_pipe = true;
  PtySession& session = Start(options);
  session.Type(GetParam().keys);
  if (GetParam().close) session.CloseInput();
  ASSERT_EQ(session.WaitForExit(), GetParam().status) << session.ScreenDump();
  EXPECT_EQ(session.ExitSignal(), 0);
  EXPECT_EQ(session.StderrText(), GetParam().errors);
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.CursorVisible());
  if (!GetParam().shown.empty()) {
    EXPECT_NE(ScreenWords(session).find(GetParam().shown), std::string::npos)
        << session.ScreenDump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PipedKeysTest,
    ::testing::Values(
        // The 4 is not typed ahead at the title: the menu's trap takes it.
        PipedKeys{"TitleKeyThenFour", "x4", false, 0, ""},
        PipedKeys{"InputEndsAtTheMenu", "x", true, 1, "kelvor: keyboard input ended\n"},
        PipedKeys{"InputEndsAtTheTitle", "", true, 1, "kelvor: keyboard input ended\n"},
        PipedKeys{"InputEndsInALineEntry", "x1", true, 1, "kelvor: keyboard input ended\n"},
        // Left twice, as a terminal sends it, then an overtyped letter.
        PipedKeys{"EscapeSequencesAreKeys", "x1y\rab\x1b[D\x1b[Dc", true, 1,
                  "kelvor: keyboard input ended\n", "BBS Name? cb"}),
    LabelledCaseName{});

}  // namespace
}  // namespace kelvor::e2e
