/*
 * Compares, byte for byte, what FrameOutput appends to a string for a page of cells, so one stray
 * or missing escape sequence fails a test. The usual path is a change to the fixture's page
 * through At, then Cells with a copy taken before the change, while Redraw and Rows take the page
 * alone. A terminal description has to be loaded before a FrameOutput is built. The two tables add
 * cases for single glyphs and for bytes saved along a row.
 */
#include "platform/terminal/frame_output.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/term_description.h"
#include "support/case_names.h"

namespace kelvor {
namespace {

// The bytes are those of the xterm description, whatever terminal runs the
// tests.
class FrameOutputTest : public ::testing::Test {
 protected:
  // Runs once for each suite built on this fixture, the parameterized ones included. The
  // function-local static makes the description load at the first call only, and as it is never
  // deleted it stays loaded until the process ends.
  static void SetUpTestSuite() {
    static TermDescription* xterm = new TermDescription("xterm-256color");  // for every test
    ASSERT_TRUE(xterm->Loaded());
  }

  // Row and column count from 0 and the page is stored row by row, so row 2, column 4 is index 2 *
  // 80 + 4 = 164. The terminal counts from 1, which is why the same cell is addressed as 3;5 in
  // the expected bytes.
  static Cell& At(Page& page, int row, int column) {
    return page[static_cast<std::size_t>(row * kScreenColumns + column)];
  }

  // A new fixture is built for each test, so no test sees cells that another has changed.
  Page page_{};
};

// Not even a reset or a cursor move may go out here, although the output is new and has not set
// any style yet.
TEST_F(FrameOutputTest, AnUnchangedPageSendsNothing) {
  FrameOutput output(true);
  const Page before = page_;
  std::string out;
  output.Cells(out, page_, &before);
  EXPECT_EQ(out, "");
}

struct ChangedCell {
  const char* label;
  bool utf8;
  std::uint8_t character;
  std::uint8_t attribute;
  std::string expected;                    // after the move to row 3, column 5
  const char* codeset = "ANSI_X3.4-1968";  // of a locale that is not UTF-8
};

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ChangedCellTest : public FrameOutputTest,
                        public ::testing::WithParamInterface<ChangedCell> {};

// The copy must be taken before the cell is changed, since Cells finds its work by comparing the
// two pages.
TEST_P(ChangedCellTest, MovesThereOnceAndSendsItsStyleAndGlyph) {
  FrameOutput output(GetParam().utf8, GetParam().codeset);
  const Page before = page_;
  At(page_, 2, 4) = Cell{GetParam().character, GetParam().attribute};
  std::string out;
  output.Cells(out, page_, &before);
  EXPECT_EQ(out, "\x1b[3;5H" + GetParam().expected);
}

// The low four bits of an attribute are the foreground, the next three the background and the top
// bit blinks. PC colours have red and blue the other way round from the terminal's: 0x1E is bright
// 6 on 1, which becomes 93 (bright 3) and 44. 0x84 gives 5 for the blink, 31 and 40. Each style
// starts with a reset, as a new output cannot know what was set before it.
INSTANTIATE_TEST_SUITE_P(
    Cells, ChangedCellTest,
    ::testing::Values(
        ChangedCell{"LetterInYellowOnBlue", true, 'A', 0x1E, "\x1b(B\x1b[m\x1b[93m\x1b[44mA"},
        ChangedCell{"LineInUtf8", true, 0xC4, 0x07, "\x1b(B\x1b[m\x1b[37m\x1b[40m\u2500"},
        ChangedCell{"LineThroughTheAlternateCharacters", false, 0xCD, 0x07,
                    "\x1b(B\x1b[m\x1b[37m\x1b[40m\x1b(0q"},
        ChangedCell{"SquareWithoutOneIsAStandIn", false, 0xFE, 0x07,
                    "\x1b(B\x1b[m\x1b[37m\x1b[40m#"},
        ChangedCell{"AccentInLatin1", false, 0x82, 0x07, "\x1b(B\x1b[m\x1b[37m\x1b[40m\xe9",
                    "ISO-8859-1"},
        ChangedCell{"PoundInLatin9", false, 0x9C, 0x07, "\x1b(B\x1b[m\x1b[37m\x1b[40m\xa3",
                    "ISO-8859-15"},
        ChangedCell{"LineInLatin1IsAnAlternateCharacter", false, 0xCD, 0x07,
                    "\x1b(B\x1b[m\x1b[37m\x1b[40m\x1b(0q", "ISO-8859-1"},
        ChangedCell{"SquareInLatin1IsAStandIn", false, 0xFE, 0x07, "\x1b(B\x1b[m\x1b[37m\x1b[40m#",
                    "ISO-8859-1"},
        ChangedCell{"BlinkingRed", true, '*', 0x84, "\x1b(B\x1b[m\x1b[5m\x1b[31m\x1b[40m*"}),
    LabelledCaseName{});

// How xterm leaves all styles: back to the ASCII character set, then attributes off. Both parts
// are needed, as line drawing switches the character set.
const std::string kReset = "\x1b(B\x1b[m";

// Columns count from 0. The test expects the first move to go to column 1 of the terminal, so each
// case has to change column 0.
struct FrameCase {
  const char* label;
  std::vector<std::pair<int, Cell>> cells;  // column on row 3 -> cell
  std::string expected;                     // after the move to row 3
};

class LeanFrameTest : public FrameOutputTest, public ::testing::WithParamInterface<FrameCase> {};

// Both pages start as blanks in white on black.
TEST_P(LeanFrameTest, SendsOnlyWhatChanges) {
  // The page is filled before it is copied; otherwise each blank would differ from the old page
  // and be sent too.
  FrameOutput output(true);
  page_.fill(Cell{' ', 0x07});
  const Page before = page_;
  for (const auto& [column, cell] : GetParam().cells) At(page_, 2, column) = cell;
  std::string out;
  output.Cells(out, page_, &before);
  EXPECT_EQ(out, "\x1b[3;1H" + GetParam().expected);
}

// A style is sent only where it differs: from 0x1E to 0x1F just 97 goes out. Two unchanged blanks
// are cheaper to write again than to jump over, while column 30 is reached by a move to 31,
// counted from 1. Seven equal signs are one printed and six repeated. The 79 blue blanks become
// one erase to the end of the row, which works because xterm erases in the current background.
INSTANTIATE_TEST_SUITE_P(
    Frames, LeanFrameTest,
    ::testing::Values(
        FrameCase{"OnlyTheForegroundChanges",
                  {{0, {'A', 0x1E}}, {1, {'B', 0x1F}}},
                  kReset + "\x1b[93m\x1b[44mA\x1b[97mB"},
        FrameCase{"ABlankIgnoresTheForeground",
                  {{0, {'A', 0x0E}}, {1, {' ', 0x0C}}, {2, {'B', 0x0E}}},
                  kReset + "\x1b[93m\x1b[40mA B"},
        FrameCase{"AShortGapIsWrittenOver",
                  {{0, {'A', 0x07}}, {3, {'B', 0x07}}},
                  kReset + "\x1b[37m\x1b[40mA  B"},
        FrameCase{"ALongGapIsAMove",
                  {{0, {'A', 0x07}}, {30, {'B', 0x07}}},
                  kReset + "\x1b[37m\x1b[40mA\x1b[31GB"},
        FrameCase{"ARunOfOneLetterIsRepeated",
                  {{0, {'=', 0x07}},
                   {1, {'=', 0x07}},
                   {2, {'=', 0x07}},
                   {3, {'=', 0x07}},
                   {4, {'=', 0x07}},
                   {5, {'=', 0x07}},
                   {6, {'=', 0x07}}},
                  kReset + "\x1b[37m\x1b[40m=\x1b[6b"},
        FrameCase{"BlanksToTheRowsEndAreErased",
                  {{0, {'A', 0x17}},  {1, {' ', 0x10}},  {2, {' ', 0x10}},  {3, {' ', 0x10}},
                   {4, {' ', 0x10}},  {5, {' ', 0x10}},  {6, {' ', 0x10}},  {7, {' ', 0x10}},
                   {8, {' ', 0x10}},  {9, {' ', 0x10}},  {10, {' ', 0x10}}, {11, {' ', 0x10}},
                   {12, {' ', 0x10}}, {13, {' ', 0x10}}, {14, {' ', 0x10}}, {15, {' ', 0x10}},
                   {16, {' ', 0x10}}, {17, {' ', 0x10}}, {18, {' ', 0x10}}, {19, {' ', 0x10}},
                   {20, {' ', 0x10}}, {21, {' ', 0x10}}, {22, {' ', 0x10}}, {23, {' ', 0x10}},
                   {24, {' ', 0x10}}, {25, {' ', 0x10}}, {26, {' ', 0x10}}, {27, {' ', 0x10}},
                   {28, {' ', 0x10}}, {29, {' ', 0x10}}, {30, {' ', 0x10}}, {31, {' ', 0x10}},
                   {32, {' ', 0x10}}, {33, {' ', 0x10}}, {34, {' ', 0x10}}, {35, {' ', 0x10}},
                   {36, {' ', 0x10}}, {37, {' ', 0x10}}, {38, {' ', 0x10}}, {39, {' ', 0x10}},
                   {40, {' ', 0x10}}, {41, {' ', 0x10}}, {42, {' ', 0x10}}, {43, {' ', 0x10}},
                   {44, {' ', 0x10}}, {45, {' ', 0x10}}, {46, {' ', 0x10}}, {47, {' ', 0x10}},
                   {48, {' ', 0x10}}, {49, {' ', 0x10}}, {50, {' ', 0x10}}, {51, {' ', 0x10}},
                   {52, {' ', 0x10}}, {53, {' ', 0x10}}, {54, {' ', 0x10}}, {55, {' ', 0x10}},
                   {56, {' ', 0x10}}, {57, {' ', 0x10}}, {58, {' ', 0x10}}, {59, {' ', 0x10}},
                   {60, {' ', 0x10}}, {61, {' ', 0x10}}, {62, {' ', 0x10}}, {63, {' ', 0x10}},
                   {64, {' ', 0x10}}, {65, {' ', 0x10}}, {66, {' ', 0x10}}, {67, {' ', 0x10}},
                   {68, {' ', 0x10}}, {69, {' ', 0x10}}, {70, {' ', 0x10}}, {71, {' ', 0x10}},
                   {72, {' ', 0x10}}, {73, {' ', 0x10}}, {74, {' ', 0x10}}, {75, {' ', 0x10}},
                   {76, {' ', 0x10}}, {77, {' ', 0x10}}, {78, {' ', 0x10}}, {79, {' ', 0x10}}},
                  kReset + "\x1b[37m\x1b[44mA\x1b[K"}),
    LabelledCaseName{});

// Screen and tmux erase in their own background, not the current one: blanks
// are written out there.
TEST_F(FrameOutputTest, WithoutBackgroundErasureBlanksAreWrittenOut) {
  // The optional lets the output be built inside the block, while the screen description is
  // loaded, and used after that description is gone. The expected bytes come out only if
  // construction has taken all it needs from it.
  std::optional<FrameOutput> made;
  {
    const TermDescription screen("screen");
    ASSERT_TRUE(screen.Loaded());
    made.emplace(true);
  }
  FrameOutput& output = *made;
  page_.fill(Cell{' ', 0x07});
  const Page before = page_;
  for (int column = 0; column < kScreenColumns; ++column) At(page_, 2, column) = Cell{' ', 0x10};
  std::string out;
  output.Cells(out, page_, &before);
  // The reset is screen's own, not kReset. No foreground is sent because the row has only blanks,
  // and the 80 blanks go out one by one, neither erased nor repeated.
  EXPECT_EQ(out, "\x1b[3;1H\x1b[m\x0f\x1b[44m" + std::string(80, ' '));
}

// A full redraw clears once, in the background most cells have, and then
// draws only what the clear did not.
TEST_F(FrameOutputTest, ARedrawClearsOnceInTheCommonBackground) {
  // Blue must be set before the clear, which fills the screen with the current background. The
  // letter then needs neither a move, as the cursor is already at the top left, nor a background,
  // as 0x1E is on blue too.
  FrameOutput output(true);
  page_.fill(Cell{' ', 0x17});
  At(page_, 0, 0) = Cell{'A', 0x1E};
  std::string out;
  output.Redraw(out, page_);
  EXPECT_EQ(out, kReset + "\x1b[44m\x1b[H\x1b[2J\x1b[93mA");
}

// The last argument is the index of the last row, so 2 gives three rows. Each adds up to 80
// columns: O, K, one blank and 77 repeats in the first, 2 + 1 + 1 + 76 in the second, 1 + 79 in
// the third. The reset comes before the line break, so that a scroll does not fill the new line
// with the row's background.
TEST_F(FrameOutputTest, RowsForTheNormalScreenAreEightyColumnsInTheirColours) {
  FrameOutput output(true);
  At(page_, 0, 0) = Cell{'O', 0x07};
  At(page_, 0, 1) = Cell{'K', 0x07};
  At(page_, 1, 2) = Cell{' ', 0x10};  // a blank on blue
  std::string out;
  output.Rows(out, page_, 2);
  EXPECT_EQ(out, kReset + "\x1b[37m\x1b[40mOK \x1b[77b" + kReset + "\r\n" +      // row 1
                     "\x1b[40m  \x1b[44m \x1b[40m \x1b[76b" + kReset + "\r\n" +  // row 2
                     "\x1b[40m \x1b[79b" + kReset + "\r\n");                     // row 3
}

// Only bits 4 to 6 are the background: 0x8F has the blink bit set but is still on black, while
// 0x10 is on blue and so visible even without a character.
TEST_F(FrameOutputTest, OnlyABlankOnBlackShowsNothing) {
  EXPECT_TRUE(ShowsNothing(Cell{' ', 0x07}));
  EXPECT_TRUE(ShowsNothing(Cell{0, 0x0E}));
  EXPECT_TRUE(ShowsNothing(Cell{'X', 0x00}));  // black on black
  EXPECT_TRUE(ShowsNothing(Cell{' ', 0x8F}));  // blinking, but blank
  EXPECT_FALSE(ShowsNothing(Cell{' ', 0x10}));
  EXPECT_FALSE(ShowsNothing(Cell{'.', 0x07}));
}

}  // namespace
}  // namespace kelvor
