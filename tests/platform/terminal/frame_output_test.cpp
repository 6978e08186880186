#include "platform/terminal/frame_output.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <string>

#include "support/case_names.h"

namespace kelvor {
namespace {

// The bytes are those of the xterm description, whatever terminal runs the
// tests.
class FrameOutputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int error = 0;
    ASSERT_EQ(setupterm("xterm-256color", STDOUT_FILENO, &error), OK) << error;
  }

  static Cell& At(Page& page, int row, int column) {
    return page[static_cast<std::size_t>(row * kScreenColumns + column)];
  }

  Page page_{};
};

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
  std::string expected;  // after the move to row 3, column 5
};

class ChangedCellTest : public FrameOutputTest,
                        public ::testing::WithParamInterface<ChangedCell> {};

TEST_P(ChangedCellTest, MovesThereOnceAndSendsItsStyleAndGlyph) {
  FrameOutput output(GetParam().utf8);
  const Page before = page_;
  At(page_, 2, 4) = Cell{GetParam().character, GetParam().attribute};
  std::string out;
  output.Cells(out, page_, &before);
  EXPECT_EQ(out, "\x1b[3;5H" + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ChangedCellTest,
    ::testing::Values(
        ChangedCell{"LetterInYellowOnBlue", true, 'A', 0x1E, "\x1b(B\x1b[m\x1b[93m\x1b[44mA"},
        ChangedCell{"LineInUtf8", true, 0xC4, 0x07, "\x1b(B\x1b[m\x1b[37m\x1b[40m\u2500"},
        ChangedCell{"LineThroughTheAlternateCharacters", false, 0xCD, 0x07,
                    "\x1b(B\x1b[m\x1b[37m\x1b[40m\x1b(0q"},
        ChangedCell{"SquareWithoutOneIsAStandIn", false, 0xFE, 0x07,
                    "\x1b(B\x1b[m\x1b[37m\x1b[40m#"},
        ChangedCell{"BlinkingRed", true, '*', 0x84, "\x1b(B\x1b[m\x1b[5m\x1b[31m\x1b[40m*"}),
    LabelledCaseName{});

TEST_F(FrameOutputTest, RowsForTheNormalScreenEndAtTheirLastShownCell) {
  FrameOutput output(true);
  At(page_, 0, 0) = Cell{'O', 0x07};
  At(page_, 0, 1) = Cell{'K', 0x07};
  At(page_, 1, 2) = Cell{' ', 0x10};  // a blank on blue still shows
  std::string out;
  output.Rows(out, page_, 2);
  const std::string style = "\x1b(B\x1b[m\x1b[37m\x1b[40m";
  const std::string reset = "\x1b(B\x1b[m";
  const std::string black_on_blue = "\x1b(B\x1b[m\x1b[30m\x1b[44m";
  EXPECT_EQ(out, style + "OK" + reset + "\r\n" +                            // row 1
                     style + "  " + black_on_blue + " " + reset + "\r\n" +  // row 2
                     reset + "\r\n");                                       // row 3, blank
}

}  // namespace
}  // namespace kelvor
