// The title screen in a real terminal: its texts, places and colours, and
// that any key leads on to the main menu.
#include <set>

#include "e2e/shell_fixture.h"
#include "support/case_names.h"

namespace kelvor::e2e {
namespace {

// Checks the title screen cell by cell, then that one key press of any tried kind leads to the
// menu. The first test covers the framed texts and the empty rows, and leaves rows 5 to 10 to the
// banner test, which checks shape and colour without fixing the exact drawing. All of them start
// through StartAtTitle, which waits until the title is up.
TEST_F(ShellTest, TitleScreenShowsEveryTextInItsPlaceAndColour) {
  PtySession& session = StartAtTitle();
  // Neighbouring texts join without a gap: "Written By: " has 12 characters from column 27, so the
  // name starts at 39.
  const PlacedText expected[] = {
      {4, 4, kBoxTop, 11},          {11, 4, kBoxBottom, 11},
      {12, 4, kBoxTop, 11},         {13, 18, kTitleLine, 15},
      {14, 27, "Written By: ", 14}, {14, 39, "Ardel Vostrikan", 10},
      {15, 28, "■ ", 13},           {15, 30, "Torvi Software Design", 15},
      {15, 51, " ■", 13},           {16, 4, kBoxBottom, 11},
  };
  for (const PlacedText& item : expected) {
    EXPECT_TRUE(TextInColour(session, item.row, item.column, item.text, item.colour)) << item.text;
  }
  for (const int row : {1, 2, 3, 17, 18, 19, 20, 21, 22, 23, 24}) {
    EXPECT_TRUE(RowBlank(session, row)) << "row " << row << "\n" << session.ScreenDump();
  }
  EXPECT_FALSE(session.CursorVisible());
}

TEST_F(ShellTest, TitleBannerIsSixRowsOfLineCharactersInLightBlue) {
  PtySession& session = StartAtTitle();
  const std::set<char32_t> line_characters = {U'│', U'┤', U'┐', U'└', U'┴', U'┬',
                                              U'├', U'─', U'┼', U'┘', U'┌'};
  for (int row = 5; row <= 10; ++row) {
    // Rows 5 to 7 are blank up to column 10, rows 8 to 10 up to column 5; nothing in the banner
    // goes past column 74.
    const int indent = row <= 7 ? 10 : 5;
    const std::u32string chars = session.RowChars(row);
    for (int column = 1; column <= 80; ++column) {
      const char32_t c = chars[static_cast<std::size_t>(column - 1)];
      if (column <= indent || column > 74) {
        EXPECT_EQ(c, U' ') << "row " << row << " column " << column;
      } else if (c != U' ') {
        EXPECT_TRUE(line_characters.contains(c)) << "row " << row << " column " << column;
        EXPECT_EQ(session.DosForeground(row, column), 9) << "row " << row;
      }
    }
    // Columns count from 1 and the string from 0, so index `indent` is the first column after the
    // margin: column 11 in row 5.
    EXPECT_NE(chars[static_cast<std::size_t>(indent)], U' ') << "row " << row << " starts late";
  }
}

struct AnyKey {
  const char* name;
  const char* bytes;
};

class AnyKeyTest : public ShellTest, public ::testing::WithParamInterface<AnyKey> {};

// A key of several bytes must be used up whole. If the tail of ESC [ 1 ; 5 D reached the menu, its
// 1 would count as menu key 1 and the 4 would no longer end the program.
TEST_P(AnyKeyTest, LeadsFromTheTitleToTheMenu) {
  PtySession& session = StartAtTitle();
  session.Type(GetParam().bytes);
  ASSERT_TRUE(session.WaitForTextAt(4, 23, kMenuLine)) << session.ScreenDump();
  EXPECT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: "));
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, AnyKeyTest,
                         ::testing::Values(AnyKey{"Letter", "x"}, AnyKey{"Enter", "\r"},
                                           AnyKey{"Esc", "\x1b"}, AnyKey{"CsiUp", "\x1b[A"},
                                           AnyKey{"Ss3Up", "\x1bOA"}, AnyKey{"F1", "\x1bOP"},
                                           AnyKey{"CtrlLeft", "\x1b[1;5D"},
                                           AnyKey{"F5", "\x1b[15~"}, AnyKey{"KeypadOne", "\x1bOq"},
                                           AnyKey{"Backspace", "\x7f"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace kelvor::e2e
