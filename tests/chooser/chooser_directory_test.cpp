// The directory list: its entries at a root and below it, Enter on "..", on
// a subdirectory, on a drive, Tab between the lists, Esc, and the drive and
// directory put back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "chooser_fixture.h"
#include "platform/keyboard.h"
#include "support/case_names.h"

namespace kelvor::testing {
namespace {

using Lines = std::vector<std::string>;

// The root has no parent and so no ".." entry; one level down ".." comes first. Each
// RunUntilWaiting starts the chooser anew, here from the directory that StartIn sets.
TEST_F(ChooserTest, DirectoryListAtTheRootAndBelowIt) {
  MakeFile("ROOT.CFG");
  MakeDirectory("LISTS");
  MakeDirectory("UTILS");
  MakeFile("LISTS/ONE.CFG");
  RunUntilWaiting();
  EXPECT_EQ(DirectoryLines(), (Lines{"LISTS", "UTILS", "[-A-]", "[-B-]", "[-C-]"}));

  StartIn("LISTS");
  RunUntilWaiting();
  EXPECT_EQ(PathLine(), "C:\\LISTS\\*.*");
  EXPECT_EQ(DirectoryLines(), (Lines{"..", "[-A-]", "[-B-]", "[-C-]"}));
  EXPECT_EQ(GridColumn(0), (Lines{"ONE.CFG"}));
}

// The drives are sorted in with the subdirectories and not appended: "[" (5B hex) comes after the
// digits and capitals but before "_" (5F hex), so _TEMP ends up behind [-C-].
TEST_F(ChooserTest, DriveEntriesTakeTheirByteOrderPlaces) {
  MakeFile("A.CFG");
  for (const char* name : {"_TEMP", "UTILS", "9LIVES", "LISTS"})
    MakeDirectory(std::string("BBS/") + name);
  MakeFile("BBS/X.CFG");
  StartIn("BBS");
  RunUntilWaiting();
  EXPECT_EQ(DirectoryLines(),
            (Lines{"..", "9LIVES", "LISTS", "UTILS", "[-A-]", "[-B-]", "[-C-]", "_TEMP"}));
  // Row 8 is the thumb's place while the first entry is at the top of the list.
  EXPECT_EQ(DirectoryThumbRow(), 8);
}

// The bar starts on F001.CFG, so one Down and Enter choose F002.CFG. The result carries drive and
// directory, so it does not depend on the current directory.
TEST_F(ChooserTest, EnterOnAFileReturnsItsFullPath) {
  MakeFiles("BBS", 3);
  StartIn("BBS");
  Keys("<D>\r");
  EXPECT_EQ(Run(), PickOutcome::Chosen);
  EXPECT_EQ(program.ConfigFileName, "C:\\BBS\\F002.CFG");
  EXPECT_EQ(CurrentDosPath(), "C:\\BBS");
}

TEST_F(ChooserTest, EnterOnAFileAtTheRoot) {
  MakeFile("CATLOG.CFG");
  Type("\r");
  EXPECT_EQ(Run(), PickOutcome::Chosen);
  EXPECT_EQ(program.ConfigFileName, "C:\\CATLOG.CFG");
  // The chooser leaves the text window of page 1 cleared for what follows.
  const Video& video = machine.console.GetVideo();
  // RowText counts rows from 0, so this covers screen rows 1 to 24 and leaves row 25 out.
  for (int row = 0; row < 24; ++row) {
    EXPECT_EQ(video.RowText(1, row), std::string(80, ' ')) << "row " << row + 1;
  }
}

TEST_F(ChooserTest, WalkIntoSubdirectoriesChooseAndComeBack) {
  MakeFile("TOP.CFG");
  MakeFiles("BBS/LISTS", 2);
  MakeFile("BBS/B.CFG");
  MakeDirectory("UTILS");
  // Root: BBS, UTILS, [-A-]...; Tab, Enter on BBS; then LISTS is row 1.
  Keys("\t\r<D>\r\t<D>\r");
  EXPECT_EQ(Run(), PickOutcome::Chosen);
  // Entering a directory from the list keeps the focus there, even in BBS, which has a file. That
  // is why the second Down moves to LISTS without a Tab, and why a Tab is needed before the last
  // Down can reach F002.CFG.
  EXPECT_EQ(program.ConfigFileName, "C:\\BBS\\LISTS\\F002.CFG");
  // The walk ended in BBS\LISTS, but the directory current at the start is put back after a choice
  // too.
  EXPECT_EQ(CurrentDosPath(), "C:\\");
}

TEST_F(ChooserTest, EnterOnParentListsItWithTheFocusOnTheDirectoryList) {
  MakeFiles("BBS/LISTS", 2);
  MakeFiles("BBS", 2);
  StartIn("BBS\\LISTS");
  Type("\t\r");
  RunUntilWaiting();
  EXPECT_EQ(PathLine(), "C:\\BBS\\*.*");
  EXPECT_EQ(DirectoryBar(), 0);
  // A default GridPosition stands for a grid without a highlight; the focus has stayed on the
  // list.
  EXPECT_EQ(FileBar(), GridPosition{});
  EXPECT_EQ(DirectoryLines(), (Lines{"..", "LISTS", "[-A-]", "[-B-]", "[-C-]"}));
  // The name field already shows the parent's first file although the grid has no bar.
  EXPECT_EQ(NameField(), "F001.CFG");
}

TEST_F(ChooserTest, EnterOnAnEmptyDriveGivesDriveErrorAndNothingElse) {
  MakeFiles("BBS", 2);
  StartIn("BBS");
  // "..", [-A-]: row 1 of the list.
  Keys("\t<D>");
  RunUntilWaiting();
  // A copy, because the second run draws on the same page. It holds the screen with the bar on
  // [-A-], just before Enter.
  const Page before = Shown().PageCells(1);

  // The new run starts from the beginning, so Tab and Down are repeated before the Enter that
  // fails.
  Keys("\t<D>\r");
  const int bells = machine.terminal.Bells();
  RunUntilWaiting();
  EXPECT_EQ(machine.terminal.Bells(), bells + 1);
  EXPECT_EQ(Text(25, 34, 11), "Drive Error");
  // The eleven letters fill columns 34 to 44, and 8F hex is blinking bright white.
  for (int column = 34; column <= 44; ++column) EXPECT_EQ(Attribute(25, column), 0x8F);
  EXPECT_EQ(Text(25, 1, 33), std::string(33, ' '));
  const Page& after = Shown().PageCells(1);
  // Only the first 24 rows are compared, since the message itself changes row 25. The assertion
  // stops at the first different cell instead of reporting up to 1920 of them.
  for (int cell = 0; cell < 24 * 80; ++cell) {
    ASSERT_EQ(after[cell], before[cell]) << "row " << cell / 80 + 1 << " column " << cell % 80 + 1;
  }
  EXPECT_EQ(DirectoryBar(), 1);
  EXPECT_EQ(CurrentDosPath(), "C:\\BBS");
}

// Moving into a subdirectory does not clear the message; a successful drive entry does.
TEST_F(ChooserTest, DriveErrorStaysUntilADriveIsSelected) {
  MakeDirectory("BBS/LISTS");
  MakeFile("BBS/LISTS/A.CFG");
  StartIn("BBS");
  // No files in BBS: the focus is on the list: "..", LISTS, [-A-], ...
  // [-A-] fails, then LISTS is entered.
  Keys("<DD>\r<U>\r");
  RunUntilWaiting();
  EXPECT_EQ(PathLine(), "C:\\BBS\\LISTS\\*.*");
  EXPECT_EQ(Text(25, 34, 11), "Drive Error");

  // Below LISTS: "..", [-A-], [-B-], [-C-]; [-C-] succeeds.
  Keys("<DD>\r<U>\r<DDD>\r");
  RunUntilWaiting();
  // Selecting [-C-] lists the root of the drive, not BBS, which is the current directory on it.
  EXPECT_EQ(PathLine(), "C:\\*.*");
  EXPECT_EQ(Text(25, 34, 11), std::string(11, ' '));
  EXPECT_EQ(CurrentDosPath(), "C:\\BBS");
}

TEST_F(ChooserTest, TabThereAndBackRestoresBothHighlights) {
  machine.terminal.SetKeysPerWait(1);  // more keys than the type-ahead holds
  MakeFiles("", 30);
  MakeDirectory("LISTS");
  MakeDirectory("UTILS");
  Press(scan::kDown, 14);  // display column 1, row 2
  Keys("\t<DD>\t");
  RunUntilWaiting();
  // Grid columns hold 12 files, so 14 Downs from index 0 give 14 = 1 * 12 + 2: column 1, row 2,
  // the fifteenth file.
  EXPECT_EQ(FileBar(), (GridPosition{1, 2}));
  // -1 means that no row of the directory list is highlighted.
  EXPECT_EQ(DirectoryBar(), -1);
  EXPECT_EQ(NameField(), "F015.CFG");

  Press(scan::kDown, 14);
  // Two Downs reach [-A-] behind LISTS and UTILS. The Tab to the grid and the Tab back must find
  // the bar there again, at index 2.
  Keys("\t<DD>\t\t");
  RunUntilWaiting();
  EXPECT_EQ(DirectoryBar(), 2);
  EXPECT_EQ(FileBar(), GridPosition{});
  // The name field keeps the file last highlighted.
  EXPECT_EQ(NameField(), "F015.CFG");
}

// With no file to highlight, the focus begins on the directory list, and it is there again after
// two Tabs.
TEST_F(ChooserTest, DirectoryWithoutFiles) {
  MakeDirectory("EMPTY");
  MakeDirectory("EMPTY/INNER");
  StartIn("EMPTY");
  Type("\t\t");
  RunUntilWaiting();
  EXPECT_EQ(DirectoryBar(), 0);
  EXPECT_EQ(FileBar(), GridPosition{});
  EXPECT_EQ(NameField(), "");
  EXPECT_EQ(GridColumn(0), Lines{});
  EXPECT_EQ(FileThumbColumn(), 7);
  EXPECT_EQ(DirectoryLines(), (Lines{"..", "INNER", "[-A-]", "[-B-]", "[-C-]"}));
}

TEST_F(ChooserTest, DirectoryListMovesAndTypeAhead) {
  MakeDirectory("D");
  for (int i = 0; i < 20; ++i) MakeDirectory("D/S" + std::to_string(10 + i));
  MakeDirectory("D/TOOLS");
  StartIn("D");
  // "..", S10..S29, TOOLS, [-A-], [-B-], [-C-]: 25 entries, last index 24.
  Press(scan::kEnd);
  RunUntilWaiting();
  // End puts the last entry on the top line, with nothing below it, instead of filling the window.
  EXPECT_EQ(DirectoryLines(), Lines{"[-C-]"});
  EXPECT_EQ(DirectoryBar(), 0);
  // The thumb follows the top entry, not the bar: 24/24*13+8 = 21, the lowest row it takes.
  EXPECT_EQ(DirectoryThumbRow(), 21);

  Press(scan::kEnd);
  Press(scan::kUp);
  RunUntilWaiting();
  EXPECT_EQ(FirstOf(DirectoryLines()), "[-B-]");
  EXPECT_EQ(DirectoryThumbRow(), 20);  // 23/24*13+8 = 20.46

  // The window shows 12 entries. Index 13 on its last line makes index 2 the top one, and with
  // ".." at 0 and S10 at 1 that is S11.
  Press(scan::kDown, 13);
  RunUntilWaiting();
  EXPECT_EQ(FirstOf(DirectoryLines()), "S11");
  EXPECT_EQ(DirectoryBar(), 11);
  EXPECT_EQ(DirectoryThumbRow(), 9);  // 2/24*13+8 = 9.08

  Press(scan::kDown, 13);
  Press(scan::kHome);
  RunUntilWaiting();
  EXPECT_EQ(FirstOf(DirectoryLines()), "..");
  EXPECT_EQ(DirectoryBar(), 0);

  // A small letter finds the capitalised name, and the match moves to the top line with the bar on
  // it.
  Type("t");
  RunUntilWaiting();
  EXPECT_EQ(FirstOf(DirectoryLines()), "TOOLS");
  EXPECT_EQ(DirectoryBar(), 0);

  Type("ts");  // t finds TOOLS, then s wraps round to S10
  RunUntilWaiting();
  EXPECT_EQ(FirstOf(DirectoryLines()), "S10");

  // No entry starts with X, and Left and Right do nothing in this list, so only the Down shows:
  // the bar goes from 0 to 1.
  Type("x");
  Press(scan::kLeft);
  Press(scan::kRight);
  Press(scan::kDown);
  RunUntilWaiting();
  EXPECT_EQ(DirectoryBar(), 1);
  EXPECT_EQ(FirstOf(DirectoryLines()), "..");
}

TEST_F(ChooserTest, DirectoryThumbRoundsHalvesToEven) {
  // [-A-], [-B-], [-C-]: top 1 of last index 2 gives 6.5 + 8 = 14.5, which
  // goes to 14, not 15.
  MakeFile("ONE.CFG");
  // The file gives the grid the first focus, so a Tab comes first; End and Up then bring index 1
  // to the top.
  Keys("\t<EU>");
  RunUntilWaiting();
  EXPECT_EQ(DirectoryLines(), (Lines{"[-B-]", "[-C-]"}));
  EXPECT_EQ(DirectoryThumbRow(), 14);
}

// The lengths sit at the edges: 8 subdirectories make 12 entries, which just fill the window, 9
// make the first list that scrolls, and 397 make 401 entries, the most that are listed without a
// note.
TEST_F(ChooserTest, TheDirectoryListScrollsAndEndsAtAnyLength) {
  // Below the root with no files: "..", the subdirectories, three drives.
  for (const int subdirectories : {8, 9, 97, 150, 397}) {
    const int entries = subdirectories + 4;
    const int last = entries - 1;
    SCOPED_TRACE(std::to_string(entries) + " entries");
    // The name expected at an index. With 8 subdirectories, 1 gives D1000, 8 gives D1007, and 9 to
    // 11 give the drives A to C.
    auto entry = [&](int index) {
      if (index == 0) return std::string("..");
      if (index <= subdirectories) return "D" + std::to_string(1000 + index - 1);
      return std::string("[-") + static_cast<char>('A' + index - subdirectories - 1) + "-]";
    };
    const std::string area = "AREA" + std::to_string(subdirectories);
    MakeDirectory(area);
    for (int i = 0; i < subdirectories; ++i) MakeDirectory(area + "/D" + std::to_string(1000 + i));
    StartIn(area);
    // One key a wait: more than the keyboard buffer holds.
    machine.terminal.SetKeysPerWait(1);

    // The last entry is reached after entries - 1 presses; the three further ones must leave the
    // bar where it is.
    Press(scan::kDown, entries + 2);
    RunUntilWaiting();
    // The top entry once the last one stands on the twelfth line: 0 for 12 entries, 1 for 13. The
    // maximum keeps a shorter list from giving a negative index.
    const int top = std::max(entries - 12, 0);
    EXPECT_EQ(DirectoryBar(), std::min(last, 11));
    EXPECT_EQ(FirstOf(DirectoryLines()), entry(top));
    // nearbyint rounds halves to even in the default rounding mode, as the thumb does. For 13
    // entries, 1/12*13+8 = 9.08 gives row 9.
    EXPECT_EQ(DirectoryThumbRow(),
              static_cast<int>(std::nearbyint(static_cast<double>(top) / last * 13 + 8)));
    Press(scan::kEnd);
    RunUntilWaiting();
    EXPECT_EQ(DirectoryLines(), Lines{entry(last)});
    EXPECT_EQ(DirectoryThumbRow(), 21);
    Keys("<EU>");
    RunUntilWaiting();
    EXPECT_EQ(FirstOf(DirectoryLines()), entry(last - 1));
    Keys("<EH>");
    RunUntilWaiting();
    EXPECT_EQ(FirstOf(DirectoryLines()), "..");
    EXPECT_EQ(DirectoryBar(), 0);
    EXPECT_EQ(DirectoryThumbRow(), 8);
    // Even the longest list here is complete, so row 25 carries no capacity note.
    EXPECT_EQ(Trimmed(25, 1, 80), "");
  }
}

TEST_F(ChooserTest, UpAtTheTopStays) {
  MakeDirectory("D");
  StartIn("D");
  Press(scan::kUp);
  // Ten Downs are more than the four entries need, so the bar stops at the last index, 3.
  Press(scan::kDown, 10);
  RunUntilWaiting();
  EXPECT_EQ(DirectoryBar(), 3);  // "..", [-A-], [-B-], [-C-]
}

// One way to reach the Esc: a label for the test's name and the keys typed before it, in the
// notation that Keys takes.
struct EscCase {
  const char* label;
  std::string before_esc;
};

// GoogleTest prints a parameter through this operator, so a failure shows the label instead of the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const EscCase& c) {
  return out << c.label;
}

class EscFromEitherList : public ChooserTest, public ::testing::WithParamInterface<EscCase> {};

// Wherever the chooser has wandered, Esc must undo it: the name set beforehand survives, BBS is
// current again, and page 1 is both shown and written to.
TEST_P(EscFromEitherList, CancelsAndPutsTheDriveAndDirectoryBack) {
  MakeFiles("BBS/LISTS", 3);
  MakeFiles("BBS", 1);
  StartIn("BBS");
  program.ConfigFileName = "MY.CFG";
  Keys(GetParam().before_esc);
  Keys("\x1b");
  EXPECT_EQ(Run(), PickOutcome::Cancelled);
  EXPECT_EQ(program.ConfigFileName, "MY.CFG");
  EXPECT_EQ(CurrentDosPath(), "C:\\BBS");
  EXPECT_EQ(machine.console.GetVideo().visible_page, 1);
  EXPECT_EQ(machine.console.GetVideo().active_page, 1);
}

// The list in BBS is "..", LISTS, [-A-], [-B-], [-C-]. One Down therefore enters LISTS, two try
// the empty drive A, and four select drive C and so its root.
INSTANTIATE_TEST_SUITE_P(Cases, EscFromEitherList,
                         ::testing::Values(EscCase{"file grid", ""},
                                           EscCase{"directory list", "\t"},
                                           EscCase{"after walking down", "\t<D>\r"},
                                           EscCase{"after walking up", "\t\r\t"},
                                           EscCase{"after a drive error", "\t<DD>\r"},
                                           EscCase{"at the drive's root", "\t<DDDD>\r"}),
                         LabelledCaseName());

}  // namespace
}  // namespace kelvor::testing
