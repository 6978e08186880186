// A file the caller cannot take: Enter on it beeps and says so on row 25 in
// the style of "Drive Error", the chooser stays with its bar where it was,
// and the note goes when "Drive Error" would.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "chooser_fixture.h"
#include "support/case_names.h"

namespace kelvor::testing {
namespace {

class ChooserRefusal : public ChooserTest {
 protected:
  ChooserRefusal() {
    MakeFile("A.CFG");
    MakeFile("B.CFG");
    // As the menu leaves it: the chooser's end clears rows 1 to 24 only.
    machine.console.SetTextWindow(1, 24);
  }
  // Takes every file but A.CFG, and notes what it was asked.
  PickOutcome PickRefusingA() {
    return PickConfigFile(program, [this](const std::string& path) {
      asked.push_back(path);
      return path != "C:\\A.CFG";
    });
  }
  // Row 25 as the program holds it (the terminal shows it at the next wait).
  std::string Row25() const {
    std::string row;
    for (int column = 1; column <= 80; ++column)
      row.push_back(static_cast<char>(machine.console.ScreenCharAt(25, column)));
    return row;
  }
  std::vector<std::string> asked;
};

std::string CentredRow(const std::string& text) {
  const std::size_t left = 40 - text.size() / 2;
  return std::string(left, ' ') + text + std::string(80 - left - text.size(), ' ');
}

const std::string kNote = "A.CFG is not a configuration file";

TEST_F(ChooserRefusal, BeepsSaysSoAndStaysOnTheFile) {
  Keys("\r");
  EXPECT_THROW(PickRefusingA(), ScriptExhausted);
  EXPECT_EQ(asked, std::vector<std::string>{"C:\\A.CFG"});
  EXPECT_EQ(machine.terminal.Bells(), 1);
  EXPECT_EQ(Row25(), CentredRow(kNote));
  EXPECT_EQ(Attribute(25, 41 - static_cast<int>(kNote.size() / 2)), 0x8F) << "31 on 0";
  EXPECT_EQ(FileBar(), (GridPosition{0, 0}));
  EXPECT_EQ(NameField(), "A.CFG");
}

TEST_F(ChooserRefusal, AnotherFileIsThenChosen) {
  Keys("\r<D>\r");
  EXPECT_EQ(PickRefusingA(), PickOutcome::Chosen);
  EXPECT_EQ(program.ConfigFileName, "C:\\B.CFG");
  EXPECT_EQ(asked, (std::vector<std::string>{"C:\\A.CFG", "C:\\B.CFG"}));
}

TEST_F(ChooserRefusal, WithoutACheckEveryFileIsChosen) {
  Keys("\r");
  EXPECT_EQ(Run(), PickOutcome::Chosen);
  EXPECT_EQ(program.ConfigFileName, "C:\\A.CFG");
  EXPECT_EQ(machine.terminal.Bells(), 0);
}

struct NoteLifeCase {
  const char* label;
  const char* keys;
  bool second_chooser;  // the keys after Esc go to a chooser of their own
  std::string row;
};

std::ostream& operator<<(std::ostream& out, const NoteLifeCase& c) {
  return out << c.label;
}

class RefusalNoteLife : public ChooserRefusal,
                        public ::testing::WithParamInterface<NoteLifeCase> {};

// At the root the list is [-A-], [-B-], [-C-]; A: has no disk.
TEST_P(RefusalNoteLife, GoesWithDriveErrorAndReplacesIt) {
  const NoteLifeCase& c = GetParam();
  if (c.second_chooser) {
    Keys("\r\x1b");
    EXPECT_EQ(PickRefusingA(), PickOutcome::Cancelled);
    EXPECT_EQ(Row25(), CentredRow(kNote)) << "it stays as Drive Error does";
  }
  Keys(c.keys);
  EXPECT_THROW(PickRefusingA(), ScriptExhausted);
  EXPECT_EQ(Row25(), c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalNoteLife,
    ::testing::Values(NoteLifeCase{"a drive selected", "\r\t<DD>\r", false, std::string(80, ' ')},
                      NoteLifeCase{"a drive selected in the next chooser", "\t<DD>\r", true,
                                   std::string(80, ' ')},
                      NoteLifeCase{"after Drive Error", "\t\r\t\r", false, CentredRow(kNote)},
                      NoteLifeCase{"Drive Error after it", "\r\t\r", false,
                                   std::string(33, ' ') + "Drive Error" + std::string(36, ' ')}),
    LabelledCaseName());

}  // namespace
}  // namespace kelvor::testing
