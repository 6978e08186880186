// The line that follows the error report on stderr, in the real program,
// for failures whose error number alone would send the user the wrong way.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/file_size_limit.h"
#include "e2e/support/fuse_mount.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/report_line.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e {
namespace {

// The last line the program wrote to stderr, without its line end.
std::string LastStderrLineOf(PtySession& session) {
  std::string text = session.StderrText();
  // Only one line end is dropped. With it still there, the search for the last '\n' would stop at
  // the end of the text and the result would be empty.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const std::size_t start = text.rfind('\n');
  // "a\nb\n" gives "b". Text of a single line holds no further '\n' and is returned whole, and
  // empty text stays empty.
  return start == std::string::npos ? text : text.substr(start + 1);
}

// INIT runs with both its drive C: and its working directory on the read-only mount, so the file
// it cannot open is KELVOR.DAT. The screen shows the general access error, while the stderr line
// has to name the read-only file system.
TEST(ErrorHintsEndToEnd, AReadOnlyMountIsNoPermissionRefusal) {
  std::string problem;
  // Declared before the session, so it is destroyed after it: the mount stays in place for as long
  // as the session lives.
  const std::unique_ptr<FuseMount> mount =
      FuseMount::Make(FuseMount::Kind::ReadOnlyPassthrough, problem);
  if (!mount) {
    // A null mount leaves its reason in `problem`. Where mounts are required that is a failure, so
    // that such a run cannot pass by skipping; elsewhere the test is skipped with the same reason.
    if (MountsRequired()) FAIL() << problem;
    GTEST_SKIP() << problem;
  }
  RunOptions options;
  options.args = {"INIT"};
  options.env["KELVOR_DRIVE_C"] = mount->Point().string();
  options.working_directory = mount->Point().string();
  // With stderr on a pipe, the text that StderrText() returns can be compared apart from what is
  // drawn on the terminal.
  options.stderr_to_pipe = true;
  PtySession session(options);
  ASSERT_TRUE(WaitForReportLine(session, "Path/File access error")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  EXPECT_EQ(LastStderrLineOf(session),
            "kelvor: " + mount->Point().string() +
                "/KELVOR.DAT: read-only file system (open for writing); mount it read-write, or "
                "choose a file on a disk that can be written");
}

// A configuration fresh from key 1: 20 settings, the count, the built-in entry.
std::string FreshHintsConfig() {
  std::vector<std::string> lines(20, "setting");
  lines.insert(lines.end(), {"1", " Torvi Software Design", "VORNTAB"});
  return CrLf(lines);
}

struct KeyThreeEndCase {
  // Also the source of the test's name: the suite's name function keeps just its letters and
  // digits, so two cases must still differ once blanks and punctuation are gone.
  std::string name;
  std::string cnames;    // C:\PCB\CNAMES, which KELVOR.DAT names
  std::string list;      // C:\PCB\DIR1, conference 1's directory list
  bool pick_conference;  // the failure comes in the directory step
  std::string ending;    // of the last stderr line, after "kelvor: <drive>/"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const KeyThreeEndCase& c, std::ostream* out) {
  *out << c.name;
}

class KeyThreeFileEnd : public ::testing::TestWithParam<KeyThreeEndCase> {};

// All cases end in the same report, "Input past end of file", with status 1. What tells them apart
// is the stderr line, which names the damaged file and what is wrong with it.
TEST_P(KeyThreeFileEnd, SaysWhatEndedTheData) {
  const KeyThreeEndCase& c = GetParam();
  TemporaryDrive drive;
  drive.Write("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
  drive.Write("CATLOG.CFG", FreshHintsConfig());
  drive.Write("PCB/CNAMES", c.cnames);
  drive.Write("PCB/DIR1", c.list);
  RunOptions options = drive.Options();
  options.stderr_to_pipe = true;
  PtySession session(options);
  ASSERT_TRUE(ChooseCatlogCfgWithKeyThree(session)) << session.ScreenDump();
  // Damage in CNAMES brings the report before the conference question, so waiting for the question
  // there would fail. Damage in DIR1 shows only once conference 1 has been picked.
  if (c.pick_conference) {
    ASSERT_TRUE(session.WaitForText("Choose Conference (or Y = more)? ")) << session.ScreenDump();
    session.Type("1\r");
  }
  ASSERT_TRUE(WaitForReportLine(session, "Input past end of file")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  EXPECT_EQ(LastStderrLineOf(session), "kelvor: " + drive.Path().string() + "/" + c.ending);
}

// KELVOR.DAT spells the directory MIAN while the drive has MAIN. The program starts in BBS, so the
// line must give both the path that failed and the KELVOR.DAT in BBS from which it was taken.
TEST(ErrorHintsEndToEnd, ACnamesPathThatLeadsNowhereNamesKelvorDat) {
  TemporaryDrive drive;
  drive.Write("BBS/KELVOR.DAT", "C:\\PCB\\MIAN\\CNAMES\r\n");
  drive.Write("BBS/CATLOG.CFG", FreshHintsConfig());
  drive.MakeDirectory("PCB/MAIN");
  RunOptions options = drive.Options({}, "BBS");
  options.stderr_to_pipe = true;
  PtySession session(options);
  ASSERT_TRUE(ChooseCatlogCfgWithKeyThree(session)) << session.ScreenDump();
  ASSERT_TRUE(WaitForReportLine(session, "Path not found")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  EXPECT_EQ(LastStderrLineOf(session),
            "kelvor: " + drive.Path("PCB/MIAN/CNAMES").string() +
                ": a directory on the way does not exist (open for reading); the path comes from " +
                drive.Path("BBS/KELVOR.DAT").string() +
                ", which \"kelvor INIT\" run in that directory sets; DOS paths go through the "
                "drive settings (KELVOR_DRIVE_<L>)");
}

// Faults the host tells apart, met for real: the line names them, not the
// error number's usual reason.
TEST(ErrorHintsEndToEnd, HostFaultsOfACnamesPathAreNamed) {
  struct {
    std::string kelvor_dat;  // the CNAMES path in it
    std::string report;
    std::string line;  // the last stderr line; <DRIVE> for drive C:'s directory
  } const cases[] = {
      {"C:\\PCB\\CNAMES", "File not found",
       "kelvor: <DRIVE>/PCB/CNAMES: too many levels of symbolic links (open for reading); a "
       "symbolic link on the way leads back to itself: mend or remove it; the path comes from "
       "<DRIVE>/KELVOR.DAT, which \"kelvor INIT\" run in that directory sets"},
      // The look-up refuses so long a name before the host sees it.
      {"C:\\PCB\\" + std::string(300, 'N'), "Bad file name",
       "kelvor: <DRIVE>/PCB/" + std::string(300, 'N') +
           ": name too long (open for reading); choose a shorter path; the path comes from "
           "<DRIVE>/KELVOR.DAT, which \"kelvor INIT\" run in that directory sets"},
  };
  // Both cases get the same drive, looping link included. The path in KELVOR.DAT decides which
  // fault is met: the first leads to the link, the second to a name of 300 characters beside it.
  for (const auto& c : cases) {
    TemporaryDrive drive;
    drive.Write("KELVOR.DAT", c.kelvor_dat + "\r\n");
    drive.Write("CATLOG.CFG", FreshHintsConfig());
    drive.MakeDirectory("PCB");
    // A relative link target is resolved from the link's own directory, so this CNAMES points to
    // itself and opening it can never reach a file.
    std::filesystem::create_symlink("CNAMES", drive.Path("PCB/CNAMES"));
    RunOptions options = drive.Options();
    options.stderr_to_pipe = true;
    PtySession session(options);
    ASSERT_TRUE(ChooseCatlogCfgWithKeyThree(session)) << session.ScreenDump();
    ASSERT_TRUE(WaitForReportLine(session, c.report)) << session.ScreenDump();
    EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
    std::string expected = c.line;
    // Each expected line holds the mark twice, in the failing path and in the path of KELVOR.DAT,
    // hence a loop. The 7 in the replacement is the length of "<DRIVE>". Searching from the start
    // again ends because the drive's path does not contain the mark.
    for (std::size_t at = expected.find("<DRIVE>"); at != std::string::npos;
         at = expected.find("<DRIVE>"))
      expected.replace(at, 7, drive.Path().string());
    EXPECT_EQ(LastStderrLineOf(session), expected);
  }
}

// A save past the process's file-size limit fails as a full disk would, and
// the line says which limit it was: the disk itself has room.
TEST(ErrorHintsEndToEnd, ASaveUnderTheFileSizeLimitNamesTheLimit) {
  // The settings alone come to 20 * 150 = 3000 characters, so writing the configuration again must
  // cross the limit of 2048 bytes set below.
  std::vector<std::string> lines(20, std::string(150, 's'));
  lines.insert(lines.end(), {"1", " Torvi Software Design", "VORNTAB"});
  const std::string old_config = CrLf(lines);  // over 3 kB
  TemporaryDrive drive;
  drive.Write("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
  drive.Write("CATLOG.CFG", old_config);
  drive.Write("PCB/CNAMES", CnamesBlock("Main Board", "C:\\PCB\\DIR1"));
  drive.Write("PCB/DIR1", ListRecord("C:\\FILES", "ignored", "Files"));
  RunOptions options = drive.Options();
  options.stderr_to_pipe = true;
  std::unique_ptr<PtySession> started;
  {
    // A child process inherits its parent's limits when it starts, so the limit has to be in force
    // just while the session is constructed. The drive's files are written before this block, and
    // the pointer outside it lets the session outlive the limit.
    const FileSizeLimit limit(2048);
    started = std::make_unique<PtySession>(options);
  }
  PtySession& session = *started;
  ASSERT_TRUE(ChooseCatlogCfgWithKeyThree(session)) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Choose Conference (or Y = more)? ")) << session.ScreenDump();
  session.Type("1\r");
  ASSERT_TRUE(session.WaitForText("Directory to Add? ")) << session.ScreenDump();
  session.Type("1\r");
  ASSERT_TRUE(WaitForReportLine(session, "Disk full")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  // Passing the limit raises SIGXFSZ, whose default action kills the process. Signal 0 together
  // with status 1 shows that the program handled the failure and ended by itself.
  EXPECT_EQ(session.ExitSignal(), 0);
  EXPECT_EQ(LastStderrLineOf(session),
            "kelvor: " + drive.Path("CATLOG.CFG").string() +
                ": the file-size limit (ulimit -f) was reached (write); raise it (ulimit -f) and "
                "try again");
  // The failed save must leave the former configuration whole, neither cut at the limit nor partly
  // rewritten.
  EXPECT_EQ(drive.Read("CATLOG.CFG"), old_config);
}

std::string LineFeedsOnly(std::string text) {
  std::string out;
  for (const char c : text)
    if (c != '\r') out.push_back(c);
  return out;
}

// Sound data for the cases below: each case spoils either the board or the list and passes the
// other unchanged, so the named file can only be the spoilt one.
const std::string kBoard = CnamesBlock("Main Board", "C:\\PCB\\DIR1");
const std::string kRecord = ListRecord("C:\\FILES", "ignored", "Files");

// A record has 96 bytes, so four more make the 100 of the third case. In the fourth, the second
// record starts at offset 96 and its byte 34 is exchanged, which gives offset 96 + 34 = 130; the
// length stays a whole number of records. In the comma case, + 6 skips the length of "item 5", so
// the line is replaced by one that reads as two items and the conference runs out of data early.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyThreeFileEnd,
    ::testing::Values(
        KeyThreeEndCase{"CNAMES with LF line ends", LineFeedsOnly(kBoard), kRecord, false,
                        "PCB/CNAMES: ends before what is read from it (read); it has LF line ends "
                        "where CR LF line ends are needed (unix2dos converts them)"},
        KeyThreeEndCase{"CNAMES with a comma in an item",
                        kBoard.substr(0, kBoard.find("item 5")) + "item 5, too" +
                            kBoard.substr(kBoard.find("item 5") + 6),
                        kRecord, false,
                        "PCB/CNAMES: ends before what is read from it (read); each conference "
                        "takes 33 items of CNAMES (a line with a comma outside double quotes "
                        "counts as two), and its last conference is cut short"},
        KeyThreeEndCase{"directory list of 100 bytes", kBoard, kRecord + "1234", true,
                        "PCB/DIR1: ends before what is read from it (read); 100 bytes: not a "
                        "whole number of 96-byte records; restore the conference's directory "
                        "list or make it again with the board's tools"},
        KeyThreeEndCase{"record holding 1Ah", kBoard,
                        kRecord + kRecord.substr(0, 34) + "\x1a" + kRecord.substr(35), true,
                        "PCB/DIR1: ends before what is read from it (read); record 2 holds the "
                        "byte 1Ah at offset 130: readers take that byte as the end of the file; "
                        "restore the conference's directory list or make it again with the "
                        "board's tools"}),
    [](const auto& case_info) {
      // GoogleTest accepts no blanks in parameter names: "directory list of 100 bytes" becomes
      // "directorylistof100bytes".
      std::string name;
      // The cast below matters because isalnum is undefined for negative values, which a plain
      // char can hold.
      for (const char c : case_info.param.name)
        if (std::isalnum(static_cast<unsigned char>(c))) name.push_back(c);
      return name;
    });

}  // namespace
}  // namespace kelvor::e2e
