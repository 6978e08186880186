// The keyboard never locks, whatever is typed, and a file-size limit is a
// full disk: the real program in a pseudo-terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/config_labels.h"
#include "e2e/support/file_size_limit.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"
#include "support/case_names.h"

namespace kelvor::e2e {
namespace {

struct IntroducerCase {
  std::string label;
  std::string bytes;
};

class TypedIntroducerTest : public ::testing::TestWithParam<IntroducerCase> {};

// Typed alone, each is the Alt key it is: any key at the title, and the
// keys after it still work.
TEST_P(TypedIntroducerTest, IsAKeyAndTheKeyboardStaysAlive) {
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleWith(session, GetParam().bytes)) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedIntroducerTest,
                         ::testing::Values(IntroducerCase{"AltBracket", "\x1b]"},
                                           IntroducerCase{"AltP", "\x1bP"},
                                           IntroducerCase{"AltX", "\x1bX"},
                                           IntroducerCase{"AltCaret", "\x1b^"},
                                           IntroducerCase{"AltUnderscore", "\x1b_"}),
                         LabelledCaseName{});

TEST(HeldSequence, CtrlCInsideAnUnendedStringIsTheBreak) {
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  session.Type("\x1b]0;no end");
  session.Type("\x03");
  ASSERT_TRUE(session.WaitForText("*Break*")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1) << session.ScreenDump();
}

TEST(HeldSequence, AnUnendedStringEndsAtANewEscAndTheMenuKeyWorks) {
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  session.Type("\x1bPq#0;2;0;0;0");
  // The Esc ends the string and is a key of its own (the session lets the
  // Esc delay pass before the next key); the menu's key 4 then ends the run.
  session.Type("\x1b");
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

// A character code page 437 has no place for is a key without a use: the
// line entry beeps and takes nothing.
TEST(KeyWithoutUse, ACharacterOutsideTheCodePageBeepsInALineEntry) {
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  session.Type("1");
  ASSERT_TRUE(session.WaitForText("if it already exists, continue? ")) << session.ScreenDump();
  const int bells = session.Bells();
  session.Type("\u20ac");
  ASSERT_TRUE(session.WaitFor([&] { return session.Bells() > bells; })) << session.ScreenDump();
  session.Type("n");
  ASSERT_TRUE(session.WaitForText("continue? n")) << session.ScreenDump();
  EXPECT_EQ(session.ScreenDump().find("\u20ac"), std::string::npos);
  session.Type("\r");
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

TEST(FileSizeLimitE2e, IsADiskFullReportAndTheOldFileStays) {
  TemporaryDrive drive;
  const std::string old_content = "old configuration\r\n";
  drive.Write("CATLOG.CFG", old_content);
  std::unique_ptr<PtySession> started;
  {
    const FileSizeLimit limit(64);
    started = std::make_unique<PtySession>(drive.Options());
  }
  PtySession& session = *started;
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  session.Type("1");
  ASSERT_TRUE(session.WaitForText("if it already exists, continue? ")) << session.ScreenDump();
  session.Type("y\r");
  for (const std::string& label : kLabels) {
    ASSERT_TRUE(session.WaitForText(label + "? ")) << label << session.ScreenDump();
    session.Type("answer\r");  // all of them fit in one buffer
  }
  ASSERT_TRUE(session.WaitForText("Disk full in line 0 of module KELVOR")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1) << session.ScreenDump();
  EXPECT_EQ(session.ExitSignal(), 0);
  EXPECT_EQ(drive.Read("CATLOG.CFG"), old_content);
  EXPECT_EQ(drive.Names(), std::vector<std::string>{"CATLOG.CFG"});
}

}  // namespace
}  // namespace kelvor::e2e
