// A paste into a full answer of the real program: over it from its start in
// overtype mode, and into it in insert mode. The entry over its four rows
// shows what the line holds, the keys past the end ring the bell once or a
// few times (the paste is one burst, not a bell per key or per read), and
// the file gets the answer.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"
#include "support/case_names.h"

namespace kelvor::e2e {
namespace {

constexpr std::size_t kFullAnswer = 255;
constexpr std::size_t kPromptCells = 10;  // "BBS Name? "

struct FullAnswerPasteCase {
  std::string label;
  std::string keys_before;  // at the start of the full answer
  std::string answer;       // what the line holds after the paste
};

std::string RightPresses(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "\x1b[C";
  return keys;
}

class FullAnswerPasteTest : public ::testing::TestWithParam<FullAnswerPasteCase> {};

// The 255 cells of the answer, as the four rows from `row` show them.
std::string ShownFullAnswer(const PtySession& session, int row) {
  std::string cells;
  for (int at = row; at < row + 4; ++at) cells += session.RowText(at);
  return cells.substr(kPromptCells, kFullAnswer);
}

TEST_P(FullAnswerPasteTest, ShowsTheLineAndRingsAFewTimes) {
  const FullAnswerPasteCase& c = GetParam();
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(AtTheEditorsFirstQuestion(session)) << session.ScreenDump();
  const int row = session.CursorRow();
  session.Type(std::string(kFullAnswer, 'o'));
  // The cursor behind the last of the 255, in the entry's fourth row.
  ASSERT_TRUE(session.WaitFor([&] {
    return session.CursorRow() == row + 3 && session.CursorColumn() == 26;
  })) << session.ScreenDump();
  session.Type(c.keys_before);
  const int bells = session.Bells();
  session.Type(std::string(600, 'n'));
  ASSERT_TRUE(session.WaitFor([&] { return ShownFullAnswer(session, row) == c.answer; }))
      << session.ScreenDump();
  session.Type("\r");
  ASSERT_TRUE(session.WaitForText("Sysop Name? ")) << session.ScreenDump();
  const int rung = session.Bells() - bells;
  EXPECT_GE(rung, 1);
  // However the pseudo-terminal splits the paste: a burst of keys is one.
  EXPECT_LE(rung, 3);
  EXPECT_EQ(ShownFullAnswer(session, row), c.answer);
  ASSERT_TRUE(AnswerTheRestWithEnterAndExit(session, 1)) << session.ScreenDump();
  EXPECT_EQ(drive.Read("CATLOG.CFG").substr(0, kFullAnswer + 2), c.answer + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, FullAnswerPasteTest,
    ::testing::Values(
        FullAnswerPasteCase{"OvertypedFromHome", "\x1b[H", std::string(kFullAnswer, 'n')},
        FullAnswerPasteCase{"InsertedAtHome", "\x1b[H\x1b[2~", std::string(kFullAnswer, 'o')},
        FullAnswerPasteCase{"OvertypedFromTheMiddle", "\x1b[H" + RightPresses(100),
                            std::string(100, 'o') + std::string(kFullAnswer - 100, 'n')}),
    LabelledCaseName{});

}  // namespace
}  // namespace kelvor::e2e
