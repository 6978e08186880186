// Names that reach stderr (a host directory, a path read from CNAMES, a drive
// setting) may hold bytes that would drive the terminal: a title change
// (ESC ] 0 ; ... BEL), a C1 CSI, bytes that are not UTF-8. Every one comes out
// as \xNN; a DOS name's code page 437 letters come out as UTF-8 in a UTF-8
// locale, and every byte from 80h is escaped in any other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"
#include "support/case_names.h"

namespace kelvor::e2e {
namespace {

// A title change, a C1 CSI as UTF-8 (U+009B) and two bytes that are not UTF-8.
const std::string kHostileHostName = "w\x1b]0;OWNED\a\xc2\x9b\xff";
// In code page 437: e acute, the title change, and 9Bh (a cent sign there).
const std::string kHostileDosName = "C:\\PCB\\\x82\x1b]0;OWNED\a\x9b";

struct StderrCase {
  std::string name;
  std::string locale;
  // What makes the program fail, and how far it is driven there.
  enum class Failure {
    KelvorDatIsADirectory,
    HostileListPath,
    HostileDriveSetting,
    InitAnswerLeadsNowhere,
    CnamesPathLeadsNowhere,
  } failure;
  // The last line written to stderr, with <DRIVE> for drive C:'s directory.
  std::string line;
};

void PrintTo(const StderrCase& c, std::ostream* out) {
  *out << c.name;
}

class StderrLine : public ::testing::TestWithParam<StderrCase> {};

TEST_P(StderrLine, ShowsNoByteThatDrivesTheTerminal) {
  const StderrCase& c = GetParam();
  TemporaryDrive drive;
  std::string working;
  RunOptions options = drive.Options();
  switch (c.failure) {
    case StderrCase::Failure::KelvorDatIsADirectory:
      working = kHostileHostName;
      drive.MakeDirectory(working + "/KELVOR.DAT");
      options = drive.Options({"INIT"}, working);
      break;
    case StderrCase::Failure::HostileListPath:
      drive.Write("PCB/CNAMES", CnamesBlock("Board", kHostileDosName));
      drive.Write("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
      drive.Write("CATLOG.CFG", FreshConfigurationBytes());
      break;
    case StderrCase::Failure::HostileDriveSetting:
      options.env["KELVOR_DRIVE_D"] = "/no" + kHostileHostName;
      break;
    case StderrCase::Failure::InitAnswerLeadsNowhere:
      working = kHostileHostName;
      drive.MakeDirectory(working);
      options = drive.Options({"INIT"}, working);
      break;
    case StderrCase::Failure::CnamesPathLeadsNowhere:
      working = kHostileHostName;
      drive.Write(working + "/KELVOR.DAT", "C:\\NOWHERE\\CNAMES\r\n");
      drive.Write(working + "/CATLOG.CFG", CrLf(std::vector<std::string>(20, "setting")) +
                                               "1\r\n Torvi Software Design\r\nVORNTAB\r\n");
      options = drive.Options({}, working);
      break;
  }
  options.env["LC_ALL"] = c.locale;
  options.env["LANG"] = c.locale;
  options.stderr_to_pipe = true;
  PtySession session(options);

  switch (c.failure) {
    case StderrCase::Failure::KelvorDatIsADirectory:
      // INIT opens KELVOR.DAT before it asks.
      EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
      break;
    case StderrCase::Failure::HostileListPath:
      ASSERT_TRUE(ChooseCatlogCfgWithKeyThree(session)) << session.ScreenDump();
      ASSERT_TRUE(session.WaitForText("Choose Conference (or Y = more)? ")) << session.ScreenDump();
      session.Type("1\r");
      EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
      break;
    case StderrCase::Failure::HostileDriveSetting:
      ASSERT_TRUE(PassTheTitleTo(session, "4")) << session.ScreenDump();
      EXPECT_EQ(session.WaitForExit(), 0);
      break;
    case StderrCase::Failure::InitAnswerLeadsNowhere:
      ASSERT_TRUE(session.WaitForText("Path to CNAMES.___ File? ")) << session.ScreenDump();
      session.Type("NOWHERE\r");
      EXPECT_EQ(session.WaitForExit(), 0);
      break;
    case StderrCase::Failure::CnamesPathLeadsNowhere:
      ASSERT_TRUE(ChooseCatlogCfgWithKeyThree(session)) << session.ScreenDump();
      EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
      break;
  }
  std::string expected = c.line;
  for (std::size_t at = expected.find("<DRIVE>"); at != std::string::npos;
       at = expected.find("<DRIVE>"))
    expected.replace(at, 7, drive.Path().string());
  std::string text = session.StderrText();
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.back(), '\n') << text;
  text.pop_back();
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), expected) << text;
  EXPECT_EQ(text.find_first_of("\x1b\a"), std::string::npos) << text;
}

const std::string kAccessHint =
    "access refused (open for writing); check that it is no directory, not read-only, and that "
    "you may write in its directory";
const std::string kBadNameHint =
    "not a valid file name (open for reading); a file name may not hold \" * ? < > | or control "
    "characters";

INSTANTIATE_TEST_SUITE_P(
    Cases, StderrLine,
    ::testing::Values(
        StderrCase{"host directory in UTF-8", "C.UTF-8", StderrCase::Failure::KelvorDatIsADirectory,
                   "kelvor: <DRIVE>/w\\x1b]0;OWNED\\x07\\xc2\\x9b\\xff/KELVOR.DAT: " + kAccessHint},
        StderrCase{"host directory in ASCII", "C", StderrCase::Failure::KelvorDatIsADirectory,
                   "kelvor: <DRIVE>/w\\x1b]0;OWNED\\x07\\xc2\\x9b\\xff/KELVOR.DAT: " + kAccessHint},
        StderrCase{"list path in UTF-8", "C.UTF-8", StderrCase::Failure::HostileListPath,
                   "kelvor: C:\\PCB\\\u00e9\\x1b]0;OWNED\\x07\u00a2: " + kBadNameHint},
        StderrCase{"list path in ASCII", "C", StderrCase::Failure::HostileListPath,
                   "kelvor: C:\\PCB\\\\xc3\\xa9\\x1b]0;OWNED\\x07\\xc2\\xa2: " + kBadNameHint},
        StderrCase{"INIT answer in a host directory", "C.UTF-8",
                   StderrCase::Failure::InitAnswerLeadsNowhere,
                   "kelvor: NOWHERE names nothing (host <DRIVE>/w\\x1b]0;OWNED\\x07\\xc2\\x9b\\xff/"
                   "NOWHERE); stored as typed; run kelvor INIT again to change it"},
        StderrCase{"KELVOR.DAT in a host directory", "C.UTF-8",
                   StderrCase::Failure::CnamesPathLeadsNowhere,
                   "kelvor: <DRIVE>/NOWHERE/CNAMES: a directory on the way does not exist (open "
                   "for reading); the path comes from <DRIVE>/w\\x1b]0;OWNED\\x07\\xc2\\x9b\\xff/"
                   "KELVOR.DAT, which \"kelvor INIT\" run in that directory sets; DOS paths go "
                   "through the drive settings (KELVOR_DRIVE_<L>)"},
        StderrCase{"drive setting in UTF-8", "C.UTF-8", StderrCase::Failure::HostileDriveSetting,
                   "kelvor: drive D: /now\\x1b]0;OWNED\\x07\\xc2\\x9b\\xff: no such directory; "
                   "not mounted"}),
    LabelledCaseName());

}  // namespace
}  // namespace kelvor::e2e
