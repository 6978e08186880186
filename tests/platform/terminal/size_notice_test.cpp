#include "platform/terminal/size_notice.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace kelvor {
namespace {

struct NoticeCase {
  const char* label;
  int columns;
  int rows;
  std::vector<std::string> expected;
};

class SizeNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(SizeNoticeTest, FitsTheTerminalAndKeepsTheSizeAndTheWayOut) {
  const NoticeCase& notice = GetParam();
  const std::vector<std::string> lines = SizeNoticeLines(notice.columns, notice.rows);
  EXPECT_EQ(lines, notice.expected);
  EXPECT_LE(lines.size(), static_cast<std::size_t>(notice.rows));
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), static_cast<std::size_t>(notice.columns)) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeNoticeTest,
    ::testing::Values(NoticeCase{"Default80x24",
                                 80,
                                 24,
                                 {"kelvor needs an 80x25 terminal; this one is 80x24.", "",
                                  "Make it larger: drag the window's edge, use the window's menu,",
                                  "start the terminal as   xterm -geometry 80x25",
                                  "or run   resize -s 25 80   before kelvor.", "",
                                  "Keys do nothing until then.", "Ctrl+C quits."}},
                      NoticeCase{"FiveRowsDropTheSpacingAndTheMiddle",
                                 80,
                                 5,
                                 {"kelvor needs an 80x25 terminal; this one is 80x5.",
                                  "Make it larger: drag the window's edge, use the window's menu,",
                                  "start the terminal as   xterm -geometry 80x25",
                                  "or run   resize -s 25 80   before kelvor.", "Ctrl+C quits."}},
                      NoticeCase{"ThreeRows",
                                 100,
                                 3,
                                 {"kelvor needs an 80x25 terminal; this one is 100x3.",
                                  "Make it larger: drag the window's edge, use the window's menu,",
                                  "Ctrl+C quits."}},
                      NoticeCase{"NarrowBreaksAtBlanks",
                                 30,
                                 4,
                                 {"kelvor needs an 80x25", "terminal; this one is 30x4.",
                                  "Make it larger: drag the", "Ctrl+C quits."}},
                      NoticeCase{"OneRowIsTheWayOut", 40, 1, {"Ctrl+C quits."}}),
    LabelledCaseName{});

}  // namespace
}  // namespace kelvor
