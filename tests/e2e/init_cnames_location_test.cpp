// INIT in the real program: KELVOR.DAT in the working directory, no title
// screen, and the error end for a place that cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/report_line.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e {
namespace {

namespace fs = std::filesystem;

// Drive C: with the directory BBS\SETUP that the runs start in.
struct Directory : TemporaryDrive {
  Directory() { MakeDirectory("BBS/SETUP"); }
};

const std::string kPrompt = "Path to CNAMES.___ File? ";

// `working` is relative to drive C:'s directory, and an empty one means its root. `word` is the
// command-line argument, open to change so that its spelling can be tested.
RunOptions InitIn(const Directory& directory, const std::string& working,
                  std::string word = "INIT") {
  RunOptions options;
  options.args = {std::move(word)};
  options.env["KELVOR_DRIVE_C"] = directory.Path().string();
  options.working_directory = directory.Path(working).string();
  return options;
}

TEST(InitCnamesLocation, RecordsThePathInTheWorkingDirectory) {
  for (const std::string word : {"INIT", "init"}) {
    Directory directory;
    {
      // The enclosing block closes the stream, so the old text is on disk before the program
      // starts.
      std::ofstream old(directory.Path("BBS/SETUP/KELVOR.DAT"), std::ios::binary);
      // Two lines of 21 bytes make 42, more than the 23 bytes of the new content. If the file were
      // overwritten without being cut, the exact comparison below would find the rest.
      old << "C:\\OLD\\PLACE\\CNAMES\r\nC:\\OLD\\PLACE\\CNAMES\r\n";
    }
    PtySession session(InitIn(directory, "BBS/SETUP", word));
    ASSERT_TRUE(session.WaitForTextAt(4, 1, kPrompt)) << session.ScreenDump();
    EXPECT_EQ(Trimmed(session.RowText(1)),
              "Please answer using following format: drive:\\path\\CNAMES.");
    EXPECT_EQ(Trimmed(session.RowText(2)), "Example: D:\\PCB\\MAIN\\CNAMES.");
    EXPECT_EQ(Trimmed(session.RowText(3)), "");
    EXPECT_EQ(session.DosForeground(1, 1), 7);
    EXPECT_EQ(session.DosForeground(4, 1), 7);
    // No title screen came before the question.
    EXPECT_EQ(session.Received().find("Written By"), std::string::npos);
    // The blanks around the answer and its lower case are deliberate: the screen shows them as
    // typed, while the file must hold the path without the outer blanks and with its case kept.
    // The directory does not exist, which must not stop the answer from being stored.
    session.Type("  d:\\pcb\\missing\\cnames  ");
    ASSERT_TRUE(session.WaitForTextAt(4, 1, kPrompt + "  d:\\pcb\\missing\\cnames  "))
        << session.ScreenDump();
    session.Type("\r");
    EXPECT_EQ(session.WaitForExit(), 0) << word;
    EXPECT_EQ(session.Received().find("Written By"), std::string::npos);
    EXPECT_EQ(directory.Read("BBS/SETUP/KELVOR.DAT"), "d:\\pcb\\missing\\cnames\r\n") << word;
    // The exact list also rules out a temporary or second file left beside KELVOR.DAT.
    EXPECT_EQ(directory.Names("BBS/SETUP"), std::vector<std::string>{"KELVOR.DAT"}) << word;
    EXPECT_FALSE(fs::exists(directory.Path("KELVOR.DAT")));
  }
}

TEST(InitCnamesLocation, BreakKeepsTheOldFile) {
  Directory directory;
  {
    std::ofstream old(directory.Path("KELVOR.DAT"), std::ios::binary);
    old << "C:\\OLD\r\n";
  }
  PtySession session(InitIn(directory, ""));
  ASSERT_TRUE(session.WaitForTextAt(4, 1, kPrompt)) << session.ScreenDump();
  // Ctrl+C comes after part of an answer and without Enter, so the typed text must be dropped and
  // not stored.
  session.Type("C:\\NEW\x03");
  ASSERT_TRUE(session.WaitForText("*Break*")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  EXPECT_EQ(directory.Read("KELVOR.DAT"), "C:\\OLD\r\n");
  // Nothing new may remain in the directory after the break, not even an unfinished file.
  EXPECT_EQ(directory.Names(""), (std::vector<std::string>{"BBS", "KELVOR.DAT"}));
}

// After the end, an answer that leads to no file is named on stderr; the
// answer is stored all the same and the status stays 0. A good one says
// nothing.
TEST(InitCnamesLocation, AnAnswerThatLeadsNowhereIsToldAfterTheEnd) {
  struct Case {
    std::string typed;
    std::string line;  // <DRIVE> for drive C:'s directory
  };
  const Case cases[] = {
      {"C:\\PCB\\MIAN\\CNAMES",
       "kelvor: C:\\PCB\\MIAN\\CNAMES names nothing (host <DRIVE>/PCB/MIAN/CNAMES); stored as "
       "typed; run kelvor INIT again to change it"},
      {"C:\\PCB\\MAIN\\CNAMES", ""},
  };
  for (const Case& c : cases) {
    Directory directory;
    directory.MakeDirectory("PCB/MAIN");
    // The unnamed stream is destroyed at the end of this statement, so the file is complete before
    // the session starts. It makes the MAIN answer a good one, while MIAN still leads nowhere.
    std::ofstream(directory.Path("PCB/MAIN/CNAMES"), std::ios::binary) << "Main\r\n";
    RunOptions options = InitIn(directory, "BBS/SETUP");
    options.stderr_to_pipe = true;
    PtySession session(options);
    ASSERT_TRUE(session.WaitForTextAt(4, 1, kPrompt)) << session.ScreenDump();
    session.Type(c.typed + "\r");
    EXPECT_EQ(session.WaitForExit(), 0) << c.typed;
    EXPECT_EQ(directory.Read("BBS/SETUP/KELVOR.DAT"), c.typed + "\r\n");
    // An empty `line` expects stderr to be wholly empty, so the good answer fails the test if it
    // prints so much as a line end.
    std::string expected = c.line.empty() ? "" : c.line + "\n";
    if (const std::size_t at = expected.find("<DRIVE>"); at != std::string::npos)
      expected.replace(at, 7, directory.Path().string());
    EXPECT_EQ(session.StderrText(), expected) << c.typed;
  }
}

// /sys takes no new file even from root, where permission bits stop nothing.
bool SysTakesNoNewFile() {
  // The process id keeps probes of test runs going on at the same time from sharing a name.
  const std::string probe = "/sys/kelvor-probe-" + std::to_string(::getpid());
  std::ofstream file(probe);
  // The stream converts to true only if the open succeeded, which means the file was created and
  // has to be removed again.
  if (file) {
    file.close();
    // With an error code the removal does not throw, so a probe that cannot be removed does not
    // end the test run.
    std::error_code ignored;
    fs::remove(probe, ignored);
    return false;
  }
  return true;
}

TEST(InitCnamesLocation, AnUnwritableDirectoryEndsBeforeTheQuestion) {
  // The test needs a directory that refuses new files to any user, so where /sys accepts one it is
  // skipped.
  if (!SysTakesNoNewFile()) GTEST_SKIP() << "no read-only directory to run in";
  RunOptions options;
  options.args = {"INIT"};
  options.working_directory = "/sys";
  PtySession session(options);
  ASSERT_TRUE(WaitForReportLine(session, "Path/File access error")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.ScreenDump();
  // The question and the hints above it all contain "CNAMES". Its absence from everything received
  // shows that the program found the directory unwritable before it asked, so no answer is typed
  // in vain.
  EXPECT_EQ(session.Received().find("CNAMES"), std::string::npos);
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
}

}  // namespace
}  // namespace kelvor::e2e
