// Start-up, the title screen, the main menu and the ways the program ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "shell/banner.h"
#include "shell/run_program.h"
#include "support/case_names.h"
#include "support/page_text.h"
#include "support/test_machine.h"
#include "support/test_text.h"

namespace kelvor {
namespace {

// Runs the whole shell on a scripted TestMachine and checks what it shows and how it ends. Keys
// are queued first; then RunUntilIdle lets the program run until it waits with no keys left, or
// RunProgram returns an outcome with exit status, signal and report line. The machine belongs to
// the fixture and outlives the run, so page, colours, cursor and unread keys can be read
// afterwards. ErrorEnd adds a KELVOR.DAT that cannot be replaced, and its parameterised child adds
// conditions under which nobody can press a key. The banner and error report tests need no
// machine.
class Shell : public ::testing::Test {
 public:
  TestMachine machine;
  // Public, like the readers below, because ExpectMenu is a free function that gets the fixture
  // from outside. They read the visible page, which need not be the active one being written.
  const Video& Shown() const { return machine.terminal.Shown(); }
  std::string Row(int row) const { return Shown().RowText(Shown().visible_page, row - 1); }
  std::uint8_t AttributeAt(int row, int column) const {
    return Shown().At(Shown().visible_page, row - 1, column - 1).attribute;
  }
  // Runs the program until the scripted keys run out; the screen is then the
  // one the program waits on.
  void RunUntilIdle(std::string_view command_line = "") {
    // The exception is required, not just tolerated: a program that ends by itself fails the test
    // here.
    EXPECT_THROW(RunProgram(machine.program(), command_line), ScriptExhausted);
  }
};

TEST(Banner, SixBoxDrawingRowsInPlace) {
  const auto rows = BannerRows();
  // The single-line box characters of code page 437 and the blank; double or mixed lines are not
  // allowed in the banner.
  const std::string allowed = "\xB3\xB4\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xD9\xDA ";
  for (int row = 0; row < 6; ++row) {
    const std::string& text = rows[row];
    EXPECT_LE(text.size(), 74u);
    // Rows 0 to 2 hold the first word and rows 3 to 5 the second, which starts further left. On
    // the title page these indents put them at columns 11 and 6.
    const std::size_t indent = row < 3 ? 10 : 5;
    EXPECT_EQ(text.find_first_not_of(' '), indent) << row;
    EXPECT_EQ(text.find_first_not_of(allowed), std::string::npos) << row;
  }
}

// Fills up to 25 rows with empty lines, so text left below the expected part makes the comparison
// fail: the 16 title rows are followed by 9 empty ones.
std::string WholePage(const char* const* rows, std::size_t count) {
  std::string page;
  for (std::size_t row = 0; row < 25; ++row)
    page += (row < count ? rows[row] : "") + std::string("\n");
  return page;
}

// The whole title screen, as the PC showed it: the banner's two words in
// line characters, between the rules, and the credits below.
const char* const kTitlePage[] = {
    "",
    "",
    "",
    "   ╓────────────────────────────────────────────────────────────────────────╖",
    "          ┌─┐ ┬ ┬ ┬ ┌─┐ ┌── ┌┐ ┬ ┬─┐ ┌─┐ ┌─┐ ┌──",
    "          │ │ │ │ │ ├─┤ ├─  ││ │ │ │ │ │ ├┬┘ ├─",
    "          └─┼ └─┘ ┴ └─┘ └── ┴└─┘ ┴─┘ └─┘ ┴└─ ┴",
    "     ┌─┐ ┌─┐ ┌─┐ ┌── ┌── ┌── ┌── ┬ ┌─┐ ┌┐ ┬ ┌─┐ ┬",
    "     ├─┘ ├┬┘ │ │ ├─  ├─  └─┐ └─┐ │ │ │ ││ │ ├─┤ │",
    "     ┴   ┴└─ └─┘ ┴   └── ──┘ ──┘ ┴ └─┘ ┴└─┘ ┴ ┴ └──",
    "   ╙────────────────────────────────────────────────────────────────────────╜",
    "   ╓────────────────────────────────────────────────────────────────────────╖",
    "                 Quibendorf Professional Configuration Editor",
    "                          Written By: Ardel Vostrikan",
    "                           ■ Torvi Software Design ■",
    "   ╙────────────────────────────────────────────────────────────────────────╜",
};

TEST_F(Shell, TitleScreenLayout) {
  RunUntilIdle();
  EXPECT_EQ(VisiblePageText(Shown()), WholePage(kTitlePage, std::size(kTitlePage)));
  struct Colour {
    int row, column;
    std::uint8_t attribute;
  };
  // Each entry is the first cell of a stretch with its own colour. On row 14 the label starts at
  // column 27 and its 12 characters put the name at 39; on row 15 the squares at 28 and 52 differ
  // from the text between them.
  const Colour colours[] = {
      {4, 4, 11},   {5, 11, 9},   {10, 6, 9},   {11, 4, 11},  {12, 4, 11},  {13, 18, 15},
      {14, 27, 14}, {14, 39, 10}, {15, 28, 13}, {15, 30, 15}, {15, 52, 13}, {16, 4, 11},
  };
  for (const Colour& c : colours) {
    EXPECT_EQ(AttributeAt(c.row, c.column), c.attribute) << c.row << ":" << c.column;
  }
}

// The whole main menu.
const char* const kMenuPage[] = {
    "",
    "",
    "   ╓────────────────────────────────────────────────────────────────────────╖",
    "                      Quibendorf Pro Configuration Editor",
    "",
    "",
    "                      1 ->  Create a new Configuration",
    "",
    "                      * ->  Edit an existing Configuration",
    "",
    "                      3 ->  Add Path's only",
    "",
    "                      4 ->  Exit to Dos",
    "",
    "                      Enter Selection:",
    "",
    "   ╙────────────────────────────────────────────────────────────────────────╜",
};

// Compares the page first, then one cell for each colour. On row 7 the key stands at column 23,
// and the six characters "1 ->  " put its description at 29.
void ExpectMenu(const Shell& shell) {
  EXPECT_EQ(VisiblePageText(shell.Shown()), WholePage(kMenuPage, std::size(kMenuPage)));
  EXPECT_EQ(shell.AttributeAt(3, 4), 9);
  EXPECT_EQ(shell.AttributeAt(4, 23), 15);
  EXPECT_EQ(shell.AttributeAt(7, 23), 12);
  EXPECT_EQ(shell.AttributeAt(7, 29), 11);
  EXPECT_EQ(shell.AttributeAt(15, 23), 10);
}

TEST_F(Shell, AnyKeyLeavesTheTitleForTheMenu) {
  machine.terminal.PressExtended(scan::kUp);
  RunUntilIdle();
  ExpectMenu(*this);
  // The cursor counts from 0, so 14 and 39 mean row 15, column 40: one blank after "Enter
  // Selection:", which fills columns 23 to 38.
  EXPECT_EQ(Shown().cursor_row, 14);
  EXPECT_EQ(Shown().cursor_column, 39);
  EXPECT_EQ(machine.console.CurrentAttribute(), 14);
}

TEST_F(Shell, KeyTwoRedrawsTheMenuAndKeyFourEnds) {
  // One key per wait, so that each meets its own screen: the blank leaves the title, 2 redraws the
  // menu and 4 ends the program.
  machine.terminal.SetKeysPerWait(1);
  machine.terminal.Type(" 24");
  const ProgramOutcome outcome = RunProgram(machine.program(), "");
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.report_line, "");
  ExpectMenu(*this);
  EXPECT_EQ(machine.console.WindowBottom(), 25);  // ExitToDos sets rows 1-25
}

TEST_F(Shell, KeyTwoClearsAndDrawsTheMenuAgainAndLeavesTheTypeAhead) {
  machine.terminal.SetKeysPerWait(1);
  machine.terminal.Type(" ");
  RunUntilIdle();
  machine.console.MoveCursor(20, 1);
  machine.console.PrintText("left on the screen", LineEnd::No);
  // The x comes before the 2 to show that a menu key is acted on even with an unread key ahead of
  // it, and that this key is still there at the end.
  machine.terminal.Type("x2");
  // Taken before key 2 is handled, so the single repaint counted below belongs to that key and not
  // to the first drawing of the menu.
  EXPECT_EQ(machine.terminal.Repaints(), 0);
  // RunUntilIdle has left the menu loop by exception, so the test does the loop's work itself:
  // wait for a menu key, let its trap act, then present the page. The order matters, as Shown()
  // reads what the terminal was given.
  machine.console.WaitForTrap();
  machine.console.CheckTraps();
  machine.console.Present();
  EXPECT_EQ(machine.terminal.Repaints(), 1);  // every cell drawn again
  EXPECT_EQ(Trimmed(Row(20)), "");
  ExpectMenu(*this);
  // The traps must be On again after one has acted, or the redrawn menu would not respond to the
  // next key.
  for (int slot = kMenuFirstSlot; slot <= kMenuLastSlot; ++slot) {
    EXPECT_EQ(machine.console.TrapStateOf(slot), TrapState::On) << slot;
  }
  EXPECT_EQ(machine.console.ReadKeyNoWait(), "x");
}

// Ctrl+L and Ctrl+Z are the terminal's: the menu sees neither of them.
TEST_F(Shell, CtrlLAndCtrlZAtTheMenuAreNoKeys) {
  machine.terminal.SetKeysPerWait(1);
  machine.terminal.Type(
      " \x0c"
      "x\x1a"
      "y");
  RunUntilIdle();
  // One repaint for Ctrl+L and one after the stop by Ctrl+Z; x and y cause none.
  EXPECT_EQ(machine.terminal.Repaints(), 2);
  EXPECT_EQ(machine.terminal.Stops(), 1);
  EXPECT_EQ(machine.console.ReadKeyNoWait(), "x");
  EXPECT_EQ(machine.console.ReadKeyNoWait(), "y");
  // An empty string means no key is waiting, so neither control character was queued along with x
  // and y.
  EXPECT_EQ(machine.console.ReadKeyNoWait(), "");
}

TEST_F(Shell, KeysTypedAtTheMenuStayAsTypeAhead) {
  machine.terminal.SetKeysPerWait(1);
  machine.terminal.Type(" xy!");
  RunUntilIdle();
  EXPECT_EQ(machine.console.ReadKeyNoWait(), "x");
  EXPECT_EQ(machine.console.ReadKeyNoWait(), "y");
  EXPECT_EQ(machine.console.ReadKeyNoWait(), "!");
}

TEST_F(Shell, TheMenuLoopDoesNotGrow) {
  // Each key-2 redraw is a full menu round trip; nested ones would exhaust
  // the stack long before this many.
  machine.terminal.SetKeysPerWait(1);
  machine.terminal.Type(" " + std::string(50000, '2') + "4");
  EXPECT_EQ(RunProgram(machine.program(), "").exit_status, 0);
}

TEST_F(Shell, ConfigFileNameFromTheCommandLine) {
  // The blank at the end has to survive: the name is taken as given, without trimming.
  RunUntilIdle("MY FILE.CFG ");
  EXPECT_EQ(machine.program().ConfigFileName, "MY FILE.CFG ");
  // A second machine, so the default name cannot be confused with the one set by the first run.
  TestMachine other;
  EXPECT_THROW(RunProgram(other.program(), ""), ScriptExhausted);
  EXPECT_EQ(other.program().ConfigFileName, "CATLOG.CFG");
}

TEST_F(Shell, CtrlCEndsWithTheBreak) {
  machine.terminal.Type(" \x03");
  machine.terminal.Pause(std::chrono::seconds(1));
  machine.terminal.Type("k");  // the key for "Hit any key"
  const ProgramOutcome outcome = RunProgram(machine.program(), "");
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.report_line, "*Break*");
  bool found = false;
  // Searches all rows because the test ties the report to no particular place, only to the visible
  // page.
  for (int row = 1; row <= 25; ++row) found |= Row(row).find("*Break*") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(Shell, SignalEndsAfterClosingFiles) {
  // Raised before the program starts, so it is already pending at the first wait. The outcome
  // carries the signal number apart from the exit status, although both are 1 here.
  machine.terminal.RaiseSignal(1);
  const ProgramOutcome outcome = RunProgram(machine.program(), "");
  EXPECT_EQ(outcome.signal, 1);
  EXPECT_EQ(outcome.exit_status, 1);
}

// An error end before anything is asked: KELVOR.DAT cannot be replaced.
class ErrorEnd : public Shell {
 protected:
  void SetUp() override {
    machine.WriteFile("KELVOR.DAT", "C:\\OLD\r\n");
    std::filesystem::permissions(machine.HostPath("KELVOR.DAT"),
                                 std::filesystem::perms::owner_read);
    // Queued in SetUp, hence ahead of any key a test adds: it plays the type-ahead that must not
    // answer "Hit any key".
    machine.terminal.Type("typed ahead");
  }
};

TEST_F(ErrorEnd, ReportLineThenHitAnyKeyForAKeyTypedAfterIt) {
  machine.terminal.Pause(std::chrono::seconds(1));
  machine.terminal.Type("k");
  const ProgramOutcome outcome = RunProgram(machine.program(), "INIT");
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(machine.terminal.KeysLeft(), 0u);  // the type-ahead did not end the wait
  EXPECT_EQ(outcome.report_line.rfind("Path/File access error in line 0 of module KELVOR   at "
                                      "address ",
                                      0),
            0u);
  // One empty row, the report, another empty row, the "Hit any key" line and 21 empty rows make
  // 25. The cursor ends on row 5, just below the message.
  EXPECT_EQ(
      VisiblePageText(Shown()),
      "\n" + outcome.report_line + "\n\nHit any key to return to system\n" + std::string(21, '\n'));
  EXPECT_EQ(machine.console.CursorRow(), 5);
  EXPECT_EQ(machine.console.CursorColumn(), 1);
}

// Where nobody can answer "Hit any key" (keys from a pipe) or read it (the
// screen is behind the too-small notice), the report ends without the wait.
struct NoKeyWait {
  // LabelledCaseName looks for a member called label before it tries name, so renaming this one
  // changes how the test names are made.
  const char* label;
  bool input_redirected;
  bool out_of_sight;
};

// ErrorEnd is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base. ErrorEnd's SetUp still runs for each case.
class ErrorEndWithoutKeyWait : public ErrorEnd, public ::testing::WithParamInterface<NoKeyWait> {};

TEST_P(ErrorEndWithoutKeyWait, EndsAfterTheReportLine) {
  machine.terminal.SetInputRedirected(GetParam().input_redirected);
  machine.terminal.SetScreenOutOfSight(GetParam().out_of_sight);
  // No key is scripted for after the report. If the program waited all the same, it would run out
  // of keys and throw instead of returning an outcome.
  const ProgramOutcome outcome = RunProgram(machine.program(), "INIT");
  EXPECT_EQ(outcome.exit_status, 1);
  // The line end before the report, the report, and nothing after it.
  EXPECT_EQ(VisiblePageText(Shown()), "\n" + outcome.report_line + "\n" + std::string(23, '\n'));
  EXPECT_EQ(machine.console.CursorRow(), 3);
}

// Each case sets one condition and clears the other, which shows that either is enough to skip the
// wait.
INSTANTIATE_TEST_SUITE_P(Cases, ErrorEndWithoutKeyWait,
                         ::testing::Values(NoKeyWait{"KeysFromAPipe", true, false},
                                           NoKeyWait{"BehindTheSizeNotice", false, true}),
                         LabelledCaseName{});

TEST(ErrorReport, LineFormat) {
  // Both halves of the address are padded to four capital hex digits, so 42h prints as 0042. A
  // number without a message of its own, such as 99, gives "Unprintable error".
  EXPECT_EQ(ErrorReportLine(53, {0x3A1F, 0x42}),
            "File not found in line 0 of module KELVOR   at address 3A1F:0042");
  EXPECT_EQ(ErrorReportLine(99, {0, 0xABCD}),
            "Unprintable error in line 0 of module KELVOR   at address 0000:ABCD");
}

TEST(ErrorReport, AddressNamesTheSourceLine) {
  // Captured once and passed on, since current() names the line it is written on; a second call
  // further down would give another offset.
  const auto here = std::source_location::current();
  const ErrorAddress address = AddressOf(here);
  EXPECT_EQ(address.offset, here.line());
  // The same place must give the same segment each time, or reports of one error could not be
  // matched.
  EXPECT_EQ(AddressOf(here).segment, address.segment);
}

}  // namespace
}  // namespace kelvor
