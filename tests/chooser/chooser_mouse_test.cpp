// The mouse in the chooser: a click on an entry of either list moves the
// focus and the bar there, a double click is Enter, the wheel moves the bar
// of the list under the pointer, everything else does nothing; the reports
// are on only while the chooser is shown.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "chooser_fixture.h"
#include "console/error.h"
#include "support/case_names.h"

namespace kelvor::testing {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

struct MouseCase {
  std::string label;
  // Queues its mouse and key input on the terminal before the chooser starts; nothing is sent
  // while it runs.
  std::function<void(MemoryTerminal&)> script;
  GridPosition file_bar;  // {-1, -1}: the focus is on the directory list
  int directory_bar = -1;
  std::string path_line = "C:\\*.*";
};

std::ostream& operator<<(std::ostream& out, const MouseCase& c) {
  return out << c.label;
}

// At the root: F001.CFG to F030.CFG in grid columns 0 (rows 9-20 of the
// screen), 1 and 2 (six files); LISTS, UTILS, [-A-], [-B-], [-C-].
std::vector<MouseCase> MouseCases() {
  const GridPosition none{};
  // List row 0 is screen row 9 and the grid's names start at columns 7, 24 and 41, so a click at
  // row 11, column 30 means display column 1, row 2: {1, 2}.
  return {
      {"click on a file", [](MemoryTerminal& t) { t.Click(11, 30); }, {1, 2}},
      {"click on the first cell of a bar", [](MemoryTerminal& t) { t.Click(11, 6); }, {0, 2}},
      {"click on a cell two bars share", [](MemoryTerminal& t) { t.Click(11, 23); }, {1, 2}},
      {"click on a directory", [](MemoryTerminal& t) { t.Click(10, 74); }, none, 1},
      {"click on a drive", [](MemoryTerminal& t) { t.Click(13, 61); }, none, 4},
      {"click back on a file",
       [](MemoryTerminal& t) {
         // The first click takes the focus to UTILS, so the second has to bring it back as well as
         // move the bar. Row 14 is list row 5, F030.CFG in display column 2.
         t.Click(10, 62);
         t.Click(14, 45);
       },
       {2, 5}},
      {"click below the last file", [](MemoryTerminal& t) { t.Click(15, 45); }, {0, 0}},
      {"click below the last directory entry", [](MemoryTerminal& t) { t.Click(14, 62); }, {0, 0}},
      {"click on a frame", [](MemoryTerminal& t) { t.Click(8, 30); }, {0, 0}},
      {"click on a scroll bar", [](MemoryTerminal& t) { t.Click(22, 30); }, {0, 0}},
      {"click between the boxes", [](MemoryTerminal& t) { t.Click(10, 59); }, {0, 0}},
      {"click on the name field", [](MemoryTerminal& t) { t.Click(3, 20); }, {0, 0}},
      {"right button", [](MemoryTerminal& t) { t.Mouse(MouseAction::Press, 11, 30, 2); }, {0, 0}},
      {"wheel down in the grid",
       [](MemoryTerminal& t) {
         // Fourteen steps down from F001.CFG reach F015.CFG at {1, 2}; the one step up ends on
         // F014.CFG at {1, 1}.
         for (int i = 0; i < 14; ++i) t.Wheel(12, 30, false);
         t.Wheel(12, 30, true);
       },
       {1, 1}},
      {"wheel over the file box's scroll bar",
       [](MemoryTerminal& t) { t.Wheel(22, 8, false); },
       {0, 1}},
      {"wheel over the other list",
       [](MemoryTerminal& t) {
         // The first report already moves the bar as well as the focus: two reports take it from
         // entry 0 to entry 2.
         t.Wheel(9, 75, false);
         t.Wheel(9, 75, false);
       },
       none, 2},
      {"wheel back over the grid",
       [](MemoryTerminal& t) {
         t.Click(10, 62);
         // The wheel steps from where the file bar was left, row 0, and not from the pointer,
         // which is on the last row.
         t.Wheel(20, 6, false);
       },
       {0, 1}},
      {"wheel outside the lists", [](MemoryTerminal& t) { t.Wheel(3, 40, false); }, {0, 0}},
      {"double click on a directory",
       [](MemoryTerminal& t) {
         t.Click(10, 65);
         t.Click(10, 65);
       },
       none, 0, "C:\\UTILS\\*.*"},
      {"a third click is a click in the new listing",
       [](MemoryTerminal& t) {
         // The first two clicks are used up by the double click. The third only puts the bar on
         // entry 1 of the new listing; paired with the second it would be Enter on a drive entry.
         for (int i = 0; i < 3; ++i) t.Click(10, 65);
       },
       none, 1, "C:\\UTILS\\*.*"},
      {"a click, Enter, and a click in the new listing",
       [](MemoryTerminal& t) {
         t.Click(10, 65);
         // Enter opens UTILS between the clicks, so the second click, though on the same cell,
         // doesn't pair with the first.
         t.Type("\r");
         t.Click(10, 65);
       },
       none, 1, "C:\\UTILS\\*.*"},
      {"two clicks too far apart",
       [](MemoryTerminal& t) {
         t.Click(10, 65);
         // 400 ms is already too long for a double click, while the 399 ms used in a later test
         // still counts.
         t.Pause(400ms);
         t.Click(10, 65);
       },
       none, 1},
      {"two clicks on two entries",
       [](MemoryTerminal& t) {
         // No two clicks in a row hit the same entry, so the return to row 10 is a single click
         // and UTILS isn't opened.
         t.Click(10, 65);
         t.Click(9, 65);
         t.Click(10, 65);
       },
       none, 1},
  };
}

class ChooserMouse : public ChooserTest, public ::testing::WithParamInterface<MouseCase> {
 protected:
  // Directories come before the drives in the list, which puts LISTS at entry 0 and UTILS at entry
  // 1, the positions the cases count on.
  void SetUp() override {
    MakeFiles("", 30);
    MakeDirectory("LISTS");
    MakeDirectory("UTILS");
  }
};

TEST_P(ChooserMouse, MovesTheFocusAndTheBar) {
  const MouseCase& c = GetParam();
  c.script(machine.terminal);
  RunUntilWaiting();
  EXPECT_EQ(FileBar(), c.file_bar);
  EXPECT_EQ(DirectoryBar(), c.directory_bar);
  EXPECT_EQ(PathLine(), c.path_line);
  // No Enter went to a drive entry.
  EXPECT_EQ(Trimmed(25, 1, 80), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ChooserMouse, ::testing::ValuesIn(MouseCases()),
                         LabelledCaseName());

TEST_F(ChooserTest, ADoubleClickOnAFileChoosesIt) {
  MakeFiles("BBS", 30);
  StartIn("BBS");
  // Display column 1, row 2 is file 12 + 2 + 1 = 15, hence F015.CFG.
  machine.terminal.Click(11, 30);
  machine.terminal.Pause(399ms);
  machine.terminal.Click(11, 30);
  ASSERT_EQ(Run(), PickOutcome::Chosen);
  EXPECT_EQ(program.ConfigFileName, "C:\\BBS\\F015.CFG");
}

TEST_F(ChooserTest, ADoubleClickInTheOtherListActsThere) {
  MakeFiles("", 3);
  MakeDirectory("UTILS");
  // The first press moves the focus, the second is Enter on UTILS.
  machine.terminal.SetKeysPerWait(1);
  // Only presses are queued, so the double click has to be recognised without a release between
  // them.
  machine.terminal.Mouse(MouseAction::Press, 9, 62);
  machine.terminal.Mouse(MouseAction::Press, 9, 62);
  RunUntilWaiting();
  EXPECT_EQ(PathLine(), "C:\\UTILS\\*.*");
}

TEST_F(ChooserTest, TheMouseReportsAreOnlyOnWhileTheChooserIsShown) {
  MakeFiles("", 3);
  struct Way {
    const char* label;
    std::function<void()> leave;
  };
  const Way ways[] = {
      {"Esc", [&] { EXPECT_EQ(Run(), PickOutcome::Cancelled); }},
      {"Enter", [&] { EXPECT_EQ(Run(), PickOutcome::Chosen); }},
      {"a break", [&] { EXPECT_THROW(PickConfigFile(program), BreakRequested); }},
      {"a signal",
       [&] {
         machine.terminal.RaiseSignal(SIGTERM);
         EXPECT_THROW(PickConfigFile(program), SignalReceived);
         // Clears the signal again, so that it can't end a later run on the same terminal.
         machine.terminal.RaiseSignal(0);
       }},
  };
  // Runs parallel to ways: entry i is the key for way i, and a new way needs its key at the same
  // index. The signal needs none, hence "".
  const char* keys[] = {"\x1b", "\r", "\x03", ""};
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    SCOPED_TRACE(ways[i].label);
    const int switches = machine.terminal.MouseReportSwitches();
    Keys(keys[i]);
    ways[i].leave();
    EXPECT_FALSE(machine.terminal.MouseReports());
    // One switch on and one off. The check that reports are off would also hold if they had never
    // been turned on; the count rules that out.
    EXPECT_EQ(machine.terminal.MouseReportSwitches(), switches + 2);
  }
}

}  // namespace
}  // namespace kelvor::testing
