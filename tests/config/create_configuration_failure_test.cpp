// The new-configuration editor when the name cannot be written, and when the
// questions are broken off: the old file stays, and no scratch file is left.
#include <gtest/gtest.h>

#include "editor_machine.h"
#include "support/error_of.h"
#include "support/faulty_host_file_system.h"

namespace kelvor {
namespace {

// Runs the editor into bad names, host errors and broken-off questions, then compares the
// directory and the old file's bytes with what stood there before. ErrorNumberOf turns a run into
// its error number, 0 when nothing is raised. The answers are queued before Run, which takes them
// from the scripted terminal. After a run that fails, CloseAllFiles does what the program's way
// out would do, so the directory is judged as a user would find it.
int ErrorNumberOf(EditorMachine& editor) {
  return ErrorOf([&] { editor.Run(); });
}

TEST(CreateConfigurationFailure, NamesThatCannotBeWrittenFailBeforeTheQuestions) {
  struct Case {
    std::string name;
    int error;
  };
  const Case cases[] = {
      {"NODIR\\NEW.CFG", error::kPathNotFound},
      {"C:\\NO\\SUCH\\NEW.CFG", error::kPathNotFound},
      {"FILE.TXT\\NEW.CFG", error::kPathNotFound},  // a file on the way
      {"A<B.CFG", error::kBadFileName},
      {"A|B.CFG", error::kBadFileName},
      {"WHAT?.CFG", error::kBadFileName},
      {"LISTS", error::kPathFileAccessError},  // a directory of that name
      // A device opens, but there is no file to delete.
      {"CON", error::kFileNotFound},
      {"NUL", error::kFileNotFound},
      {"PRN.CFG", error::kFileNotFound},
      {"LISTS\\NUL", error::kFileNotFound},
  };
  // A fresh machine for each name, so that nothing one case leaves behind can show up in the next
  // one's directory listing.
  for (const Case& c : cases) {
    EditorMachine editor;
    editor.machine.WriteFile("FILE.TXT", "x");
    editor.machine.MakeDirectory("LISTS");
    editor.program().ConfigFileName = c.name;
    // The "y" gets past the confirmation. The second answer is bait that must still be in the
    // queue when the error comes.
    editor.Answer({"y", "never read"});
    EXPECT_EQ(ErrorNumberOf(editor), c.error) << c.name;
    // The confirmation for these short names fits on row 6, so the first question would stand on
    // row 7.
    EXPECT_EQ(Trimmed(editor.Row(7)), "") << "no question for " << c.name;
    // The key that comes back is the first letter of "never read", which shows that the run took
    // nothing after the Enter of "y".
    EXPECT_EQ(editor.machine.console.ReadKeyNoWait(), "n") << "answer unread for " << c.name;
    editor.machine.files.CloseAllFiles();
    EXPECT_EQ(editor.FileNames(), (std::vector<std::string>{"FILE.TXT", "LISTS"})) << c.name;
  }
}

// The same bad name raises error 53 or its like only after a yes; here the "n" ends the run first,
// so the result is 0.
TEST(CreateConfigurationFailure, NoToABadNameTouchesNothing) {
  EditorMachine editor;
  editor.program().ConfigFileName = "NODIR\\NEW.CFG";
  editor.Answer({"n"});
  EXPECT_EQ(ErrorNumberOf(editor), 0);
  EXPECT_TRUE(editor.FileNames().empty());
}

TEST(CreateConfigurationFailure, BreakDuringTheQuestionsKeepsTheOldFile) {
  for (const bool existed : {true, false}) {
    // Nineteen answers make a full run, so 0 breaks at the first question, 5 in the middle and 18
    // at the last one, when all but one answer is already in.
    for (const std::size_t answered : {std::size_t{0}, std::size_t{5}, std::size_t{18}}) {
      EditorMachine editor;
      if (existed) editor.machine.WriteFile("CATLOG.CFG", kOldContent);
      std::vector<std::string> answers = NumberedAnswers();
      answers.resize(answered);
      editor.Answer({"y"});
      editor.Answer(answers);
      // The \x03 is Ctrl-C, typed with text already on the line, so the break must also work
      // inside an unfinished entry.
      editor.machine.terminal.Type("half typed\x03");
      EXPECT_THROW(editor.Run(), BreakRequested);
      // What the top of the program does on every way out.
      editor.machine.files.CloseAllFiles();
      if (existed) {
        EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), kOldContent) << answered;
        EXPECT_EQ(editor.FileNames(), std::vector<std::string>{"CATLOG.CFG"}) << answered;
      } else {
        EXPECT_TRUE(editor.FileNames().empty()) << answered;
      }
    }
  }
}

TEST(CreateConfigurationFailure, TheNewFileHasNoNameDuringTheQuestions) {
  EditorMachine editor;
  editor.machine.WriteFile("CATLOG.CFG", kOldContent);
  editor.Answer({"y", "first"});
  // The script ends at the second question.
  EXPECT_THROW(editor.Run(), ScriptExhausted);
  // Checked while the files are still open: a scratch name that closing removes would show here
  // but not in the second look below.
  EXPECT_EQ(editor.FileNames(), std::vector<std::string>{"CATLOG.CFG"});
  EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), kOldContent);
  editor.machine.files.CloseAllFiles();
  EXPECT_EQ(editor.FileNames(), std::vector<std::string>{"CATLOG.CFG"});
  EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), kOldContent);
}

TEST(CreateConfigurationFailure, KeepsThePermissionBitsOfTheOldFile) {
  EditorMachine editor;
  editor.machine.WriteFile("CATLOG.CFG", kOldContent);
  const auto path = editor.machine.HostPath("CATLOG.CFG");
  using std::filesystem::perms;
  // Mode 640 differs from the usual 644 of a new file, so a replacement that did not copy the old
  // bits would be noticed.
  std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read);
  editor.Answer({"y"});
  editor.Answer(NumberedAnswers());
  editor.Run();
  EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), ExpectedFile(NumberedAnswers()));
  // The mask drops the type and special bits and leaves the nine permission bits to compare.
  EXPECT_EQ(std::filesystem::status(path).permissions() & perms::all,
            perms::owner_read | perms::owner_write | perms::group_read);
}

TEST(CreateConfigurationFailure, AReadOnlyFileIsRefusedAndKept) {
  EditorMachine editor;
  editor.machine.WriteFile("CATLOG.CFG", kOldContent);
  std::filesystem::permissions(editor.machine.HostPath("CATLOG.CFG"),
                               std::filesystem::perms::owner_read);
  editor.Answer({"y"});
  EXPECT_EQ(ErrorNumberOf(editor), error::kPathFileAccessError);
  editor.machine.files.CloseAllFiles();
  EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), kOldContent);
  EXPECT_EQ(editor.FileNames(), std::vector<std::string>{"CATLOG.CFG"});
}

TEST(CreateConfigurationFailure, APlaceThatTakesNoNewFileFailsBeforeTheQuestions) {
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  EditorMachine editor(host);
  editor.machine.WriteFile("CATLOG.CFG", kOldContent);
  // A read-only place: root is not stopped by permission bits.
  host.Fail(HostCall::Open, EROFS);
  host.Fail(HostCall::CanWrite, EROFS);
  editor.Answer({"y", "never read"});
  EXPECT_EQ(ErrorNumberOf(editor), error::kPathFileAccessError);
  EXPECT_EQ(Trimmed(editor.Row(7)), "");
  editor.machine.files.CloseAllFiles();
  EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), kOldContent);
}

TEST(CreateConfigurationFailure, AFullDiskOrFailedRenameKeepsTheOldFile) {
  for (const bool full : {true, false}) {
    FaultyHostFileSystem host(dos::RealHostFileSystem());
    EditorMachine editor(host);
    editor.machine.WriteFile("CATLOG.CFG", kOldContent);
    if (full) {
      // The two faults hit different steps: a failed write reports a full disk, while a failed
      // rename comes after the new contents are written and reports an access error.
      host.Fail(HostCall::Write, ENOSPC);
    } else {
      host.Fail(HostCall::Rename, EIO);
    }
    editor.Answer({"y"});
    editor.Answer(NumberedAnswers());
    EXPECT_EQ(ErrorNumberOf(editor), full ? error::kDiskFull : error::kPathFileAccessError) << full;
    editor.machine.files.CloseAllFiles();
    EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), kOldContent) << full;
    EXPECT_EQ(editor.FileNames(), std::vector<std::string>{"CATLOG.CFG"}) << full;
  }
}

}  // namespace
}  // namespace kelvor
