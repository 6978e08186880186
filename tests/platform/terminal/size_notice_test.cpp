/*
 * Checks the notice shown in place of the program when the terminal is smaller than 80x25, and the
 * one-line message for piped keys. Each case gives a size and a place, a plain window or tmux, and
 * lists the exact lines expected. The cases go from a nearly sufficient terminal down to a single
 * cell, to show what is given up first.
 */
#include "platform/terminal/size_notice.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace kelvor {
namespace {

struct NoticeCase {
  const char* label;
  int columns;
  int rows;
  NoticePlace place;
  std::vector<std::string> expected;
};

class SizeNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(SizeNoticeTest, FitsTheTerminalAndKeepsTheSizeAndTheWayOut) {
  const NoticeCase& notice = GetParam();
  const std::vector<std::string> lines = SizeNoticeLines(notice.columns, notice.rows, notice.place);
  EXPECT_EQ(lines, notice.expected);
  // The fit is checked apart from the exact lines, so an expected list that is itself too long or
  // too wide also fails.
  EXPECT_LE(lines.size(), static_cast<std::size_t>(notice.rows));
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), static_cast<std::size_t>(notice.columns)) << line;
  }
}

const std::string kWindowEdge = "Make it larger: drag the window's edge, use the window's menu,";
const std::string kGeometry = "or start the terminal as   xterm -geometry 80x25";
const std::string kTmuxRows = "In tmux the window needs 80x26 with the status line, 80x25 without;";
const std::string kStatusOff = "to turn the status line off:   tmux set -g status off";

using enum NoticePlace;

// The full notice has seven lines. With five rows the two blank lines go; with three, only the
// size, the first line of advice and the way out stay. At 30 columns "kelvor needs an 80x25
// terminal;" is 31 characters, so it breaks before the last word, and the extra line costs one of
// advice. The last row is kept for the way out, and a single cell holds just its full stop.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeNoticeTest,
    ::testing::Values(
        NoticeCase{"Default80x24",
                   80,
                   24,
                   Window,
                   {"kelvor needs an 80x25 terminal; this one is 80x24.", "", kWindowEdge,
                    kGeometry, "", "Keys do nothing until then.", "Ctrl+C quits."}},
        NoticeCase{"Tmux80x24",
                   80,
                   24,
                   Tmux,
                   {"kelvor needs an 80x25 terminal; this one is 80x24.", "", kTmuxRows, kStatusOff,
                    "", "Keys do nothing until then.", "Ctrl+C quits."}},
        NoticeCase{"FiveRowsDropTheSpacingAndTheMiddle",
                   80,
                   5,
                   Window,
                   {"kelvor needs an 80x25 terminal; this one is 80x5.", kWindowEdge, kGeometry,
                    "Keys do nothing until then.", "Ctrl+C quits."}},
        NoticeCase{
            "ThreeRows",
            100,
            3,
            Tmux,
            {"kelvor needs an 80x25 terminal; this one is 100x3.", kTmuxRows, "Ctrl+C quits."}},
        NoticeCase{"NarrowBreaksAtBlanks",
                   30,
                   4,
                   Window,
                   {"kelvor needs an 80x25", "terminal; this one is 30x4.",
                    "Make it larger: drag the", "Ctrl+C quits."}},
        NoticeCase{"OneRowIsTheWayOut", 40, 1, Window, {"Ctrl+C quits."}},
        NoticeCase{"OneColumn", 1, 1, Tmux, {"."}}),
    LabelledCaseName{});

// Sizes read columns by rows. 300x10 is wide enough but too short, and the message still gives
// both numbers.
TEST(PipedKeysInASmallTerminal, SayTheSizeItHasAndNeeds) {
  EXPECT_EQ(TooSmallForPipedKeys(80, 24), "the terminal is 80x24; kelvor needs 80x25");
  EXPECT_EQ(TooSmallForPipedKeys(300, 10), "the terminal is 300x10; kelvor needs 80x25");
}

}  // namespace
}  // namespace kelvor
