// Bursts of bytes as a terminal sends them, each in one write to the real
// program: what arrives on the screen, what the file written holds, and how
// often the bell rang. No byte, paste or report may take a typed key or type
// one that was not.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/support/config_labels.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/report_line.h"
#include "e2e/support/temporary_drive.h"
#include "support/case_names.h"

namespace kelvor::e2e {
namespace {

const std::string kFileBeforeTheBurst = "old configuration\r\n";

struct BurstCase {
  std::string label;
  std::string burst;               // typed at "BBS Name? " in one write
  std::string locale;              // LC_ALL
  std::string shown;               // the row of the question the burst ends at
  std::vector<std::string> lines;  // the file's first lines
  int bells = 0;
};

std::string RepeatedReport(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

const BurstCase kBursts[] = {
    {"StrayByte",
     "Ab\x80"
     "cd",
     "C.UTF-8",
     "BBS Name? Abcd",
     {"Abcd"},
     1},
    {"LeadByteBeforeLetters",
     "\xe9"
     "abcd",
     "C.UTF-8",
     "BBS Name? abcd",
     {"abcd"},
     1},
    {"PasteInAscii",
     "Caf\xc3\xa9 Board\rSysop Smith",
     "C",
     "Sysop Name? Sysop Smith",
     {"Caf Board", "Sysop Smith"},
     1},
    {"PasteInUtf8",
     "Caf\xc3\xa9 Board\rSysop Smith",
     "C.UTF-8",
     "Sysop Name? Sysop Smith",
     {"Caf\x82 Board", "Sysop Smith"},
     0},
    {"MouseReports",
     "ab\x1b[<0;10;10M\x1b[<0;10;10m\x1b[<64;41;3M\x1b[M !!\x1b[M#!!cd",
     "C.UTF-8",
     "BBS Name? abcd",
     {"abcd"},
     0},
    {"X10PastColumn95",
     "ab\x1b[M \xe0\x30"
     "cd",
     "C.UTF-8",
     "BBS Name? abcd",
     {"abcd"},
     0},
    {"WheelBurst",
     "ok" + RepeatedReport("\x1b[<65;40;12M", 300),
     "C.UTF-8",
     "BBS Name? ok",
     {"ok"},
     0},
    {"BracketedPaste",
     "\x1b[200~Big Board\rSysop\x1b[201~",
     "C.UTF-8",
     "Sysop Name? Sysop",
     {"Big Board", "Sysop"},
     0},
    {"FocusAndAnswers",
     "a\x1b[I\x1b[O\x1b[12;40R\x1b[?64;1c"
     "b",
     "C.UTF-8",
     "BBS Name? ab",
     {"ab"},
     0},
};

class InputBurstTest : public ::testing::TestWithParam<BurstCase> {};

TEST_P(InputBurstTest, ArrivesAsTyped) {
  const BurstCase& c = GetParam();
  TemporaryDrive drive;
  drive.Write("CATLOG.CFG", kFileBeforeTheBurst);
  RunOptions options = drive.Options();
  options.env["LC_ALL"] = c.locale;
  options.env["LANG"] = c.locale;
  PtySession session(options);
  ASSERT_TRUE(AtTheEditorsFirstQuestion(session)) << session.ScreenDump();
  const int bells = session.Bells();
  session.Type(c.burst);
  ASSERT_TRUE(session.WaitFor([&] {
    return Trimmed(session.RowText(session.CursorRow())) == c.shown;
  })) << session.ScreenDump();
  EXPECT_EQ(session.Bells() - bells, c.bells);
  session.Type("\r");
  ASSERT_TRUE(AnswerTheRestWithEnterAndExit(session, c.lines.size())) << session.ScreenDump();
  std::string expected;
  for (const std::string& line : c.lines) expected += line + "\r\n";
  EXPECT_EQ(drive.Read("CATLOG.CFG").substr(0, expected.size() + 2), expected + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Bursts, InputBurstTest, ::testing::ValuesIn(kBursts), LabelledCaseName{});

// The break gets through a character cut short: the rest of the burst is
// not lost to it.
TEST(InputBurst, CtrlCAfterALeadByteIsTheBreak) {
  TemporaryDrive drive;
  drive.Write("CATLOG.CFG", kFileBeforeTheBurst);
  PtySession session(drive.Options());
  ASSERT_TRUE(AtTheEditorsFirstQuestion(session)) << session.ScreenDump();
  session.Type("x\xc3\x03");
  ASSERT_TRUE(session.WaitForText("*Break*")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1) << session.ScreenDump();
  EXPECT_EQ(drive.Read("CATLOG.CFG"), kFileBeforeTheBurst);
}

// A break in the middle of a paste breaks: the keys before it do not hold it
// up, and those after it are not typed into anything.
TEST(InputBurst, CtrlCInsideAPasteIsTheBreak) {
  TemporaryDrive drive;
  drive.Write("CATLOG.CFG", kFileBeforeTheBurst);
  PtySession session(drive.Options());
  ASSERT_TRUE(AtTheEditorsFirstQuestion(session)) << session.ScreenDump();
  const int bells = session.Bells();
  session.Type(std::string(10'000, 'p') + "\x03" + std::string(10'000, 'q'));
  ASSERT_TRUE(session.WaitForText("*Break*")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.ScreenDump();
  EXPECT_EQ(session.ScreenDump().find("qq"), std::string::npos) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1) << session.ScreenDump();
  EXPECT_LE(session.Bells() - bells, 3);
  EXPECT_EQ(drive.Read("CATLOG.CFG"), kFileBeforeTheBurst);
}

// A paste at the menu fills the type-ahead and rings for the keys past it
// once or a few times, not once per read; key 4 at its end still ends the
// program.
TEST(InputBurst, PasteAtTheMenuRingsAFewTimesAndKeyFourStillEnds) {
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  const int bells = session.Bells();
  session.Type(std::string(20'000, 'p') + "4");
  EXPECT_EQ(session.WaitForExit(std::chrono::seconds(20)), 0) << session.ScreenDump();
  const int rung = session.Bells() - bells;
  EXPECT_GE(rung, 1);
  EXPECT_LE(rung, 3);
}

// At the menu, reports and bytes that are no character do nothing and ring
// nothing: key 4 right behind them ends the program.
TEST(InputBurst, ReportsAndStrayBytesAtTheMenuAreSilent) {
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  const int bells = session.Bells();
  session.Type(
      "\x1b[<0;23;11M\x1b[<0;23;11m\x1b[<64;41;3M\x1b[M 1!\x1b[M#1!\x80\xe9"
      "4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
  EXPECT_EQ(session.Bells(), bells);
}

// The chooser takes no key from reports it has no use for (motion, outside
// the screen, a burst of sideways wheel turns): Esc behind them still ends
// it, with no bell.
TEST(InputBurst, ReportsInTheChooserTypeNothing) {
  TemporaryDrive drive;
  drive.Write("CATLOG.CFG", kFileBeforeTheBurst);
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleTo(session, "3")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("CATLOG.CFG")) << session.ScreenDump();
  const int bells = session.Bells();
  session.Type("\x1b[<35;5;5M\x1b[<0;120;40M\x1b[M@!!\x1b[I\x1b[200~\x1b[201~" +
               RepeatedReport("\x1b[<66;10;10M", 200) + "\x1b");
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  EXPECT_EQ(session.Bells(), bells);
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

// The chooser's mouse reports are off at a stop and on again at the
// continue, and off when the chooser ends.
TEST(InputBurst, MouseReportsAreOffAtAStopAndAtTheEnd) {
  const std::string on = "\x1b[?1000h\x1b[?1006h";
  const std::string off = "\x1b[?1006l\x1b[?1000l";
  TemporaryDrive drive;
  drive.Write("CATLOG.CFG", kFileBeforeTheBurst);
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleTo(session, "3")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("CATLOG.CFG")) << session.ScreenDump();
  ASSERT_NE(session.Received().find(on), std::string::npos);
  const std::size_t before = session.BytesReceived();
  session.Signal(SIGTSTP);
  ASSERT_TRUE(session.WaitFor([&] {
    const std::size_t stopped = session.Received().find(off, before);
    return stopped != std::string::npos &&
           session.Received().find(on, stopped) != std::string::npos;
  })) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("CATLOG.CFG")) << session.ScreenDump();
  const std::size_t resumed = session.BytesReceived();
  session.Type("\x1b");
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  EXPECT_NE(session.Received().find(off, resumed), std::string::npos);
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

// A stop gives the terminal back (here no shell stops the program: its
// process group has none, so it goes on at once) and the continue draws the
// whole screen again; what was typed before stays, and keys after work.
TEST(InputBurst, StopAndContinueDrawTheScreenAgain) {
  TemporaryDrive drive;
  drive.Write("CATLOG.CFG", kFileBeforeTheBurst);
  PtySession session(drive.Options());
  ASSERT_TRUE(AtTheEditorsFirstQuestion(session)) << session.ScreenDump();
  session.Type("ab");
  ASSERT_TRUE(session.WaitForText("BBS Name? ab")) << session.ScreenDump();
  for (const int signal : {SIGTSTP, SIGSTOP}) {
    SCOPED_TRACE(signal);
    const std::size_t before = session.BytesReceived();
    session.Signal(signal);
    if (signal == SIGSTOP) session.Signal(SIGCONT);
    // The whole frame again: its header, drawn at the top, comes after the
    // signal.
    ASSERT_TRUE(session.WaitFor([&] {
      return session.Received().find("Quibendorf Professional CFG Editor", before) !=
             std::string::npos;
    })) << session.ScreenDump();
    ASSERT_TRUE(session.WaitForText("BBS Name? ab")) << session.ScreenDump();
    EXPECT_TRUE(session.AlternateScreen());
  }
  session.Type("cd\r");
  ASSERT_TRUE(AnswerTheRestWithEnterAndExit(session, 1)) << session.ScreenDump();
  EXPECT_EQ(drive.Read("CATLOG.CFG").substr(0, 6), "abcd\r\n");
}

// A Latin-1 locale of our own (localedef into a directory the program is
// pointed at with LOCPATH): its é is typed as one byte, taken as the code
// page's é, and shown in the locale's set again.
TEST(InputBurst, Latin1TextIsTypedAndShownInItsOwnSet) {
  TemporaryDrive locales;
  const std::string command = "localedef -i en_US -f ISO-8859-1 '" +
                              locales.Path("en_US.ISO-8859-1").string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0 || !locales.Exists("en_US.ISO-8859-1")) {
    if (std::getenv("CI") != nullptr) FAIL() << "localedef cannot make en_US.ISO-8859-1";
    GTEST_SKIP() << "localedef (Debian's locales package) cannot make en_US.ISO-8859-1";
  }
  TemporaryDrive drive;
  RunOptions options = drive.Options();
  options.env["LOCPATH"] = locales.Path().string();
  options.env["LC_ALL"] = options.env["LANG"] = "en_US.ISO-8859-1";
  PtySession session(options);
  ASSERT_TRUE(AtTheEditorsFirstQuestion(session)) << session.ScreenDump();
  const std::size_t before = session.BytesReceived();
  const int bells = session.Bells();
  session.Type("Caf\xe9 Board\r");
  ASSERT_TRUE(session.WaitForText("Sysop Name? ")) << session.ScreenDump();
  EXPECT_NE(session.Received().find("Caf\xe9 Board", before), std::string::npos);
  EXPECT_EQ(session.Bells(), bells);
  ASSERT_TRUE(AnswerTheRestWithEnterAndExit(session, 1)) << session.ScreenDump();
  EXPECT_EQ(drive.Read("CATLOG.CFG").substr(0, 12), "Caf\x82 Board\r\n");
}

}  // namespace
}  // namespace kelvor::e2e
