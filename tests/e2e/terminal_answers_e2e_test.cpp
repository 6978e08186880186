// Terminal answers longer than the decoder keeps and pastes past the end of
// an answer, at a question of the real program: nothing of an answer is
// typed, and a paste rings the bell once or a few times, not once per key.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"
#include "support/case_names.h"

namespace kelvor::e2e {
namespace {

struct LongAnswerCase {
  std::string label;
  std::string bytes;
};

class LongTerminalAnswerTest : public ::testing::TestWithParam<LongAnswerCase> {};

TEST_P(LongTerminalAnswerTest, IsSwallowedWholeAndTheKeyAfterItIsTyped) {
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(AtTheEditorsFirstQuestion(session)) << session.ScreenDump();
  session.Type(GetParam().bytes + "Z");
  ASSERT_TRUE(session.WaitForText("BBS Name? Z")) << session.ScreenDump();
  session.Type("\r");
  ASSERT_TRUE(session.WaitForText("Sysop Name? ")) << session.ScreenDump();
  // The answer is the Z alone.
  EXPECT_EQ(session.RowText(7).find_first_not_of(' ', 11), std::string::npos)
      << session.ScreenDump();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LongTerminalAnswerTest,
    ::testing::Values(
        LongAnswerCase{"Osc52ClipboardEndedByBel", "\x1b]52;c;" + std::string(300, 'a') + "\x07"},
        LongAnswerCase{"Osc52ClipboardEndedBySt", "\x1b]52;c;" + std::string(300, 'a') + "\x1b\\"},
        LongAnswerCase{"DcsAnswer", "\x1bP1$r" + std::string(600, 'a') + "\x1b\\"},
        LongAnswerCase{"ApcString", "\x1b_" + std::string(1000, 'a') + "\x1b\\"},
        LongAnswerCase{"LongCsi", "\x1b[" + std::string(400, '1') + "~"}),
    LabelledCaseName{});

// Pastes of thousands of characters into an answer of at most 255: the
// answer takes 255, and the keys past the end ring the bell once or a few
// times, not once per key nor once per read of the paste.
class PastePastTheEndTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PastePastTheEndTest, RingsAFewTimesAndKeepsTheAnswer) {
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(AtTheEditorsFirstQuestion(session)) << session.ScreenDump();
  const int bells = session.Bells();
  session.Type(std::string(GetParam(), 'p'));
  session.Type("\r");
  ASSERT_TRUE(session.WaitForText("Sysop Name? ", std::chrono::seconds(20)))
      << session.ScreenDump();
  const int rung = session.Bells() - bells;
  EXPECT_GE(rung, 1);
  // However the pseudo-terminal splits the paste: a burst of keys is one.
  EXPECT_LE(rung, 3);
  ASSERT_TRUE(AnswerTheRestWithEnterAndExit(session, 1)) << session.ScreenDump();
  EXPECT_EQ(drive.Read("CATLOG.CFG").substr(0, 257), std::string(255, 'p') + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Pastes, PastePastTheEndTest,
                         ::testing::Values(std::size_t{3000}, std::size_t{20000}),
                         [](const ::testing::TestParamInfo<std::size_t>& paste) {
                           return "Of" + std::to_string(paste.param) + "Characters";
                         });

}  // namespace
}  // namespace kelvor::e2e
