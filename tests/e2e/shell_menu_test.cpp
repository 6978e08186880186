// The main menu in a real terminal: its picture, the four keys, keys that
// must not fire the traps, and the way out.
#include "e2e/shell_fixture.h"

namespace kelvor::e2e {
namespace {

TEST_F(ShellTest, MenuShowsEveryTextInItsPlaceAndColour) {
  PtySession& session = StartAtMenu();
  const PlacedText expected[] = {
      {3, 4, kBoxTop, 9},
      {17, 4, kBoxBottom, 9},
      {4, 23, kMenuLine, 15},
      {7, 23, "1 ->  ", 12},
      {7, 29, "Create a new Configuration", 11},
      {9, 23, "* ->  ", 12},
      {9, 29, "Edit an existing Configuration", 11},
      {11, 23, "3 ->  ", 12},
      {11, 29, "Add Path's only", 11},
      {13, 23, "4 ->  ", 12},
      {13, 29, "Exit to Dos", 11},
      {15, 23, "Enter Selection: ", 10},
  };
  for (const PlacedText& item : expected) {
    EXPECT_TRUE(TextInColour(session, item.row, item.column, item.text, item.colour)) << item.text;
  }
  // Nothing of the title screen is left.
  for (const int row : {1, 2, 5, 6, 8, 10, 12, 14, 16, 18, 19, 20, 21, 22, 23, 24}) {
    EXPECT_TRUE(RowBlank(session, row)) << "row " << row << "\n" << session.ScreenDump();
  }
  EXPECT_FALSE(session.CursorVisible());
}

TEST_F(ShellTest, KeyFourEndsWithStatusZeroAndGivesTheTerminalBack) {
  PtySession& session = StartAtMenu();
  EXPECT_TRUE(session.AlternateScreen());
  const std::size_t before = session.BytesReceived();
  session.Type("4");
  ASSERT_EQ(session.WaitForExit(), 0);
  const std::string ending = session.Received().substr(before);
  EXPECT_NE(ending.find("\x1b[?1049l"), std::string::npos) << "alternate screen left";
  EXPECT_NE(ending.find("\x1b[?25h"), std::string::npos) << "cursor shown";
  EXPECT_NE(ending.find("\x1b[0 q"), std::string::npos) << "the user's cursor shape";
  EXPECT_NE(ending.find("\x1b[?1l"), std::string::npos) << "cursor keys in normal mode";
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.CursorVisible());
}

// Key 2 rewrote the PC's video memory: each press sends the whole menu to
// the terminal again, and the menu stays what it was.
TEST_F(ShellTest, KeyTwoSendsTheWholeMenuEachTime) {
  PtySession& session = StartAtMenu();
  const auto menus_sent = [&session] {
    const std::string received = session.Received();
    std::size_t count = 0;
    for (std::size_t at = received.find("Create a new Configuration"); at != std::string::npos;
         at = received.find("Create a new Configuration", at + 1)) {
      ++count;
    }
    return count;
  };
  const std::size_t before = menus_sent();
  for (std::size_t press = 1; press <= 5; ++press) {
    session.Type("2");
    ASSERT_TRUE(session.WaitFor([&] { return menus_sent() == before + press; }))
        << "press " << press;
  }
  EXPECT_TRUE(TextInColour(session, 7, 29, "Create a new Configuration", 11));
  for (int i = 0; i < 50; ++i) session.Type("2");
  session.Type("4");
  ASSERT_EQ(session.WaitForExit(), 0);
}

TEST_F(ShellTest, JunkKeysAtTheMenuDoNothingAndFourStillEnds) {
  PtySession& session = StartAtMenu();
  session.Type("xyz\x1b[1;5D\x1bOP\x1b[3~ab\t~");
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

// Shifted digits and keypad digits are ordinary keys: they wait in the
// type-ahead and turn up as the first characters of the next line entry.
TEST_F(ShellTest, ShiftedAndKeypadDigitsDoNotFireTheTraps) {
  PtySession& session = StartAtMenu();
  session.Type("!@#$");                      // Shift+1 .. Shift+4
  session.Type("\x1bOq\x1bOr\x1bOs\x1bOt");  // keypad 1 .. 4
  session.Type("1");                         // key 1: the editor's question
  ASSERT_TRUE(session.WaitForText("continue? !@#$1234")) << session.ScreenDump();
  session.Type("\x1b");  // Esc empties the entry
  session.Type("N\r");
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(ShellTest, UnknownEscapeSequencesAreNeverShownAsText) {
  PtySession& session = StartAtMenu();
  session.Type("\x1b[99;99z\x1b[200~\x1b]0;title\x07\x1bO5Q\x1b[>1;2;3c");
  session.Type("ab");
  session.Type("1");
  ASSERT_TRUE(session.WaitForText("continue? ")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitFor([&] {
    const std::string row = session.RowText(session.CursorRow());
    return row.find("continue? ab ") != std::string::npos;
  })) << session.ScreenDump();
  for (int row = 1; row <= 25; ++row) {
    const std::string text = session.RowText(row);
    for (const char* fragment : {"99;", "200", "title", "5Q", "[", "~", ";"}) {
      EXPECT_EQ(text.find(fragment), std::string::npos) << fragment << "\n" << session.ScreenDump();
    }
  }
}

TEST_F(ShellTest, AFloodOfKeysNeitherBlocksNorLosesTheMenu) {
  PtySession& session = StartAtMenu();
  session.Type(std::string(10000, 'x'));
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(std::chrono::seconds(20)), 0) << session.ScreenDump();
}

}  // namespace
}  // namespace kelvor::e2e
