// Row 25's notes: centred, in their colour, and blanked in 15 on 0.
#include "console/bottom_row_note.h"

#include <gtest/gtest.h>

#include "platform/terminal/memory_terminal.h"

namespace kelvor {
namespace {

// Checks where a note of a given width starts and which cells and colours showing and blanking it
// change. The expected columns follow 41 less half the width, rounded down: width 37 gives 41 - 18
// = 23.
TEST(BottomRowNote, CentresOnTheEightyColumns) {
  const struct {
    std::size_t width;
    int column;
  } cases[] = {{1, 41}, {11, 36}, {12, 35}, {37, 23}, {78, 2}, {80, 1}};
  for (const auto& c : cases) EXPECT_EQ(CentredNoteColumn(c.width), c.column) << c.width;
}

TEST(BottomRowNote, ShowsInItsColourAndBlanksInWhiteOnBlack) {
  MemoryTerminal terminal;
  Console console{terminal};
  const auto at = [&](int column) { return console.GetVideo().At(0, 24, column - 1); };
  // A different colour is set first, here and before the blanking, to show that neither call uses
  // the current one.
  console.SetColour(2, 4);
  ShowBottomRowNote(console, 30, "Note", 31);
  EXPECT_EQ(console.GetVideo().RowText(0, 24).substr(28, 6), " Note ");
  EXPECT_EQ(at(30).attribute, 0x8F);  // 31: blinking white on black
  EXPECT_EQ(at(33).attribute, 0x8F);
  console.PrintText("x", LineEnd::No);
  EXPECT_EQ(at(34).attribute, 0x0F);  // left in 15 on 0

  console.SetColour(2, 4);
  BlankBottomRowNote(console, 31, 2);
  // Two cells from column 31 are blanked, the "o" and "t"; their neighbours stay.
  EXPECT_EQ(console.GetVideo().RowText(0, 24).substr(28, 7), " N  ex ");
  EXPECT_EQ(at(31).attribute, 0x0F);
  EXPECT_EQ(at(32).attribute, 0x0F);
  EXPECT_EQ(at(33).attribute, 0x8F);
}

}  // namespace
}  // namespace kelvor
