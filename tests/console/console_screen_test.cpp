// The console's screen: printing, wrapping, the window, the cursor limits.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/error.h"
#include "platform/terminal/memory_terminal.h"
#include "support/error_of.h"

namespace kelvor {
namespace {

// The console is built on the terminal, so the terminal has to be declared first: members are
// constructed in the order of their declaration.
class ConsoleScreen : public ::testing::Test {
 protected:
  MemoryTerminal terminal;
  Console console{terminal};

  // Rows and columns count from 1 as the console's do, while Video counts from 0. Both helpers
  // read page 0 only, and an index into the returned text is the column less one.
  std::string Row(int row) const { return console.GetVideo().RowText(0, row - 1); }
  const Cell& At(int row, int column) const {
    return console.GetVideo().At(0, row - 1, column - 1);
  }
  // Marks rows 1 to 25 with the letters A to Y, so a test can tell where a row went. The window is
  // opened fully first because the cursor may not enter every row outside it, and no line end is
  // printed because one on row 25 would scroll.
  void FillRows() {
    console.SetTextWindow(1, 25);
    for (int row = 1; row <= 25; ++row) {
      console.MoveCursor(row, 1);
      console.PrintText(std::string(1, static_cast<char>('A' + row - 1)), LineEnd::No);
    }
  }
};

// Filling column 80 reports column 1 but leaves the row alone. Only the next character moves down:
// Y goes to row 4, column 1, and the cursor ends in column 2.
TEST_F(ConsoleScreen, CharacterInColumn80LeavesThePendingWrap) {
  console.MoveCursor(3, 80);
  console.PrintText("X", LineEnd::No);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 3);
  console.PrintText("Y", LineEnd::No);
  EXPECT_EQ(At(3, 80).character, 'X');
  EXPECT_EQ(At(4, 1).character, 'Y');
  EXPECT_EQ(console.CursorColumn(), 2);
}

// Columns 75 to 80 leave six places. Eight characters move to the next row as a whole and leave
// those places blank, while six fit exactly and stay.
TEST_F(ConsoleScreen, ItemThatDoesNotFitStartsOnTheNextRow) {
  console.MoveCursor(2, 75);
  console.PrintText("12345678", LineEnd::No);
  EXPECT_EQ(Row(2).substr(74), "      ");
  EXPECT_EQ(Row(3).substr(0, 8), "12345678");

  console.MoveCursor(5, 75);
  console.PrintText("abcdef", LineEnd::No);
  EXPECT_EQ(Row(5).substr(74), "abcdef");
  EXPECT_EQ(console.CursorColumn(), 1);  // pending wrap
  EXPECT_EQ(console.CursorRow(), 5);
}

// An item that starts in column 1 gains nothing from a fresh row, so it is split: 80 characters,
// then 5.
TEST_F(ConsoleScreen, LongItemFromColumnOneWraps) {
  console.MoveCursor(1, 1);
  console.PrintText(std::string(85, 'z'), LineEnd::No);
  EXPECT_EQ(Row(1), std::string(80, 'z'));
  EXPECT_EQ(Row(2).substr(0, 6), "zzzzz ");
}

// The sign position holds a blank or the minus, so "-12 " followed by " 0 " reads with two blanks
// between the numbers.
TEST_F(ConsoleScreen, PrintIntegerHasASignPositionAndATrailingBlank) {
  console.MoveCursor(3, 1);
  console.PrintInteger(7, LineEnd::Yes);
  EXPECT_EQ(Row(3).substr(0, 4), " 7  ");
  EXPECT_EQ(console.CursorRow(), 4);
  EXPECT_EQ(console.CursorColumn(), 1);
  console.PrintInteger(-12, LineEnd::No);
  console.PrintInteger(0, LineEnd::No);
  EXPECT_EQ(Row(4).substr(0, 7), "-12  0 ");
}

// "new" overwrites the X of row 24, then moves to row 23 as rows 5 to 24 scroll up by one. D above
// the window and Y below it stay.
TEST_F(ConsoleScreen, LineEndOnTheBottomRowScrollsOnlyTheWindow) {
  FillRows();
  console.SetTextWindow(5, 24);
  console.MoveCursor(24, 1);
  console.PrintText("new", LineEnd::Yes);
  EXPECT_EQ(Row(4)[0], 'D');
  EXPECT_EQ(Row(5)[0], 'F');  // row 5 lost, 6 moved up
  EXPECT_EQ(Row(23).substr(0, 3), "new");
  EXPECT_EQ(Row(24)[0], ' ');
  EXPECT_EQ(Row(25)[0], 'Y');
  EXPECT_EQ(console.CursorRow(), 24);
}

// Row 25 can be reached although the window ends at 23. A line end there brings the cursor to the
// window's bottom row and scrolls rows 2 to 23, so the C of row 3 arrives on row 2.
TEST_F(ConsoleScreen, LineEndOnRow25BelowTheWindowScrollsTheWindow) {
  FillRows();
  console.SetTextWindow(2, 23);
  console.MoveCursor(25, 1);
  console.PrintText("", LineEnd::Yes);
  EXPECT_EQ(console.CursorRow(), 23);
  EXPECT_EQ(Row(2)[0], 'C');
  EXPECT_EQ(Row(25)[0], 'Y');
}

TEST_F(ConsoleScreen, CursorAndWindowLimits) {
  struct Case {
    int top, bottom, row, column, error;
  };
  // An error of 0 means the move was accepted. Row 25 is open whatever the window, but other rows
  // must lie inside it, and columns run from 1 to 80.
  const Case cases[] = {
      {2, 23, 25, 1, 0}, {2, 23, 24, 1, 5}, {2, 23, 1, 1, 5}, {5, 24, 2, 1, 5},
      {5, 24, 5, 80, 0}, {5, 24, 5, 81, 5}, {5, 24, 5, 0, 5}, {1, 25, 25, 1, 0},
  };
  for (const Case& c : cases) {
    console.SetTextWindow(c.top, c.bottom);
    EXPECT_EQ(ErrorOf([&] { console.MoveCursor(c.row, c.column); }), c.error)
        << c.top << "-" << c.bottom << " at " << c.row << "," << c.column;
  }
  EXPECT_EQ(ErrorOf([&] { console.SetTextWindow(0, 10); }), 5);
  EXPECT_EQ(ErrorOf([&] { console.SetTextWindow(10, 9); }), 5);
  EXPECT_EQ(ErrorOf([&] { console.SetTextWindow(1, 26); }), 5);
  EXPECT_EQ(ErrorOf([&] { console.SetColour(32); }), 5);
  EXPECT_EQ(ErrorOf([&] { console.SetColour(7, 16); }), 5);
  // Copying a page onto itself is refused even though page 1 is a valid page.
  EXPECT_EQ(ErrorOf([&] { console.CopyPage(1, 1); }), 5);
  EXPECT_EQ(ErrorOf([&] { console.CopyPage(0, 8); }), 5);
  EXPECT_EQ(ErrorOf([&] { console.SetScreen(0, 8); }), 5);
  EXPECT_EQ(ErrorOf([&] { console.ScreenCharAt(26, 1); }), 5);
  EXPECT_EQ(ErrorOf([&] { console.Tone(1000, -1); }), 5);
  EXPECT_EQ(ErrorOf([&] { console.DefineTrapKey(14, 0, 2); }), 5);
  EXPECT_EQ(ErrorOf([&] { console.EnableTrap(26); }), 5);
}

// All three steps fail with the same error 5, so only the address tells which statement refused
// its argument.
TEST_F(ConsoleScreen, EachRefusedArgumentHasItsOwnAddress) {
  const auto address_of = [](const std::function<void()>& step) {
    try {
      step();
    } catch (const ProgramError& failure) {
      const ErrorAddress address = AddressOf(failure.Where());
      // Segment and offset are packed into one number, so that a single comparison covers both.
      return static_cast<long>(address.segment) * 65536 + address.offset;
    }
    return -1L;
  };
  const long cursor = address_of([&] { console.MoveCursor(26, 1); });
  const long colour = address_of([&] { console.SetColour(32); });
  const long window = address_of([&] { console.SetTextWindow(0, 1); });
  EXPECT_NE(cursor, -1);
  EXPECT_NE(cursor, colour);
  EXPECT_NE(colour, window);
  EXPECT_NE(cursor, window);
}

// The cleared cells take the current colours, here 1 * 16 + 14 = 0x1E, and the cursor goes to the
// window's top left corner.
TEST_F(ConsoleScreen, ClearWindowLeavesTheRowsOutsideIt) {
  FillRows();
  console.SetTextWindow(2, 24);
  console.SetColour(14, 1);
  console.ClearWindow();
  EXPECT_EQ(Row(1)[0], 'A');
  EXPECT_EQ(Row(25)[0], 'Y');
  EXPECT_EQ(At(2, 1), (Cell{' ', 0x1E}));
  EXPECT_EQ(At(24, 80), (Cell{' ', 0x1E}));
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_EQ(console.CursorColumn(), 1);
}

// The low four bits are the foreground, the next three the background, and the top bit is set by
// foregrounds from 16 up. So 31 on 0 gives 0x8F, and background 12 loses its 8 and gives 0x4F.
TEST_F(ConsoleScreen, ColoursMakeTheAttributeByte) {
  struct Case {
    int foreground, background;
    std::uint8_t attribute;
  };
  const Case cases[] = {{7, 0, 0x07}, {10, 1, 0x1A}, {13, 4, 0x4D}, {31, 0, 0x8F}, {15, 12, 0x4F}};
  for (const Case& c : cases) {
    console.SetColour(c.foreground, c.background);
    EXPECT_EQ(console.CurrentAttribute(), c.attribute) << c.foreground << " on " << c.background;
  }
  console.SetColour(10, 1);
  console.SetColour(14);  // the background stays
  EXPECT_EQ(console.CurrentAttribute(), 0x1E);
}

TEST_F(ConsoleScreen, PagesAreWrittenAndCopiedApart) {
  // Page 2 is written while page 1 is shown, so the text does not reach the visible page until it
  // is copied there.
  console.SetScreen(0, 2, 1);
  console.MoveCursor(1, 1);
  console.PrintText("drawn on two", LineEnd::No);
  EXPECT_EQ(console.GetVideo().RowText(1, 0)[0], ' ');
  console.CopyPage(2, 1);
  EXPECT_EQ(console.GetVideo().RowText(1, 0).substr(0, 12), "drawn on two");
  EXPECT_EQ(console.ScreenCharAt(1, 1), 'd');
  console.SetScreen(0);  // no page given: nothing changes
  EXPECT_EQ(console.GetVideo().active_page, 2);
  EXPECT_EQ(console.GetVideo().visible_page, 1);
}

// The cell keeps code 0 as printed; only reading it back through ScreenCharAt turns it into a
// blank.
TEST_F(ConsoleScreen, CodeZeroReadsBackAsBlank) {
  console.MoveCursor(1, 1);
  console.PrintText(std::string(1, '\0'), LineEnd::No);
  EXPECT_EQ(At(1, 1).character, 0);
  EXPECT_EQ(console.ScreenCharAt(1, 1), 32);
}

TEST_F(ConsoleScreen, ControlCodes) {
  console.MoveCursor(1, 1);
  // The backspace returns to column 2, where c replaces b, and the tab goes on from column 3 to
  // column 9. The literal is split because c is a hex digit and would otherwise be taken into the
  // \x08 escape.
  console.PrintText(
      "ab\x08"
      "c\tX",
      LineEnd::No);
  EXPECT_EQ(Row(1).substr(0, 10), "ac      X ");
  console.PrintText("\x07", LineEnd::No);
  EXPECT_EQ(terminal.Bells(), 1);
  console.MoveCursor(5, 5);
  // Code 11 sends the cursor home from row 5, column 5.
  console.PrintText("\x0B", LineEnd::No);
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST_F(ConsoleScreen, ToneIsWaitedForByTheNextBeep) {
  const auto start = terminal.Now();
  console.Tone(1000, 3);
  EXPECT_EQ(terminal.Now(), start);  // returns while it sounds
  console.Beep();
  // Three ticks at about 18.2 a second last some 165 ms, which the beep must let pass before it
  // sounds. The tone and the beep count as one bell each.
  EXPECT_GE(terminal.Now() - start, std::chrono::milliseconds(160));
  EXPECT_EQ(terminal.Bells(), 2);
}

// Eighteen ticks are about a second, so a tone still sounding would hold the beep back and move
// the terminal's clock.
TEST_F(ConsoleScreen, ToneOfNoTicksStopsTheSoundingToneAtOnce) {
  const auto start = terminal.Now();
  console.Tone(1000, 18);
  console.Tone(1000, 0);
  EXPECT_EQ(terminal.Now(), start);  // no wait for the tone it stops
  console.Beep();
  EXPECT_EQ(terminal.Now(), start);  // nothing sounds any more
}

}  // namespace
}  // namespace kelvor
