// The whole add-paths operation: the chooser, the conference pages, the
// directory step and the count rewrite.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <ostream>

#include "conference/config_rewrite.h"
#include "conference_fixture.h"
#include "console/error.h"

namespace kelvor::testing {
namespace {

// The number isn't padded, so the text grows with it: 3 gives "  3 -> " and the name, 22 gives "
// 22 -> ". Nothing fills it up to the screen's width, which is why the tests compare it with the
// start of a row.
std::string RowOf(int n) {
  return "  " + std::to_string(n) + " -> " + ConferenceName(n);
}

// Screen rows come back 80 columns wide, filled up with blanks. Cutting from position 0 can't
// throw, so a row that is too short shows up as a mismatch.
std::string Start(const std::string& row, std::size_t size) {
  return row.substr(0, size);
}

// 33 characters with the blank at the end, so an answer begins in column 34.
const std::string kPrompt = "Choose Conference (or Y = more)? ";

// `lines` followed by the path entries made of records `records` of DirListOf.
std::vector<std::string> WithEntries(std::vector<std::string> lines,
                                     std::initializer_list<int> records) {
  // Each record adds two lines, the description behind one blank and then the path. Records {1, 3}
  // therefore make the file four lines longer, in the order of picking.
  for (const int i : records)
    lines.insert(lines.end(), {std::string(1, ' ') + RecordDescription(i), RecordPath(i)});
  return lines;
}

// No key follows the choice of the configuration, so the run stops at the first question with the
// page still on the screen.
TEST(AddPaths, HeaderAndFirstPage) {
  ConferenceMachine board;
  board.SetUpBoard(3, 2);
  board.ChooseConfigThen("");
  ASSERT_TRUE(board.RunAddPathsUntilWaiting());
  // 22 blanks, 25 characters of title and 33 blanks fill the 80 columns, so the title's first
  // letter is in column 23.
  EXPECT_EQ(board.Row(1), "                      Choose Conference to Edit" + std::string(33, ' '));
  EXPECT_EQ(board.AttributeAt(1, 23), 0x0F);
  for (int n = 1; n <= 3; ++n) {
    // Conference n is on row n + 1, below the header. The extra blank in the comparison proves
    // that the name ends there.
    EXPECT_EQ(Start(board.Row(1 + n), RowOf(n).size() + 1), RowOf(n) + " ");
    EXPECT_EQ(board.AttributeAt(1 + n, 2), 0x07);
  }
  EXPECT_EQ(Start(board.Row(5), kPrompt.size()), kPrompt);
  EXPECT_EQ(board.AttributeAt(5, 1), 0x0F);
  // The chooser stores the full DOS path. After a cancelled choice the bare name is still there,
  // as AddPaths.CancelledChooserChangesNothing expects.
  EXPECT_EQ(board.program.ConfigFileName, "C:\\CATLOG.CFG");
}

// 22 conferences fill a page exactly: header on row 1, conferences on rows 2 to 23, prompt on row
// 24. The program can't tell yet that the list is over, so it asks once for the page and once more
// for the end.
TEST(AddPaths, TwentyTwoConferencesPromptTwice) {
  ConferenceMachine board;
  board.SetUpBoard(22, 1);
  board.ChooseConfigThen("y\r");
  ASSERT_TRUE(board.RunAddPathsUntilWaiting());
  // The full page's prompt scrolled the window once; the end-of-list prompt
  // follows it at once.
  EXPECT_EQ(Start(board.Row(1), 26), "                      Choo");
  // The scrolling leaves the header alone and drops conference 1. Conference n, first on row n +
  // 1, is now on row n.
  EXPECT_EQ(Start(board.Row(2), RowOf(2).size()), RowOf(2));
  EXPECT_EQ(Start(board.Row(22), RowOf(22).size()), RowOf(22));
  // The answered prompt moved up with the echo of its key: 33 characters, the "y" and 46 blanks.
  EXPECT_EQ(board.Row(23), kPrompt + "y" + std::string(80 - kPrompt.size() - 1, ' '));
  EXPECT_EQ(Start(board.Row(24), kPrompt.size()), kPrompt);
}

// One conference more than a page holds. The first run stops at the page's prompt with 22 as the
// last row, the second answers Y and gets 23 in the same place.
TEST(AddPaths, TwentyThreeConferences) {
  ConferenceMachine board;
  board.SetUpBoard(23, 1);
  board.ChooseConfigThen("");
  ASSERT_TRUE(board.RunAddPathsUntilWaiting());
  EXPECT_EQ(Start(board.Row(23), RowOf(22).size()), RowOf(22));
  EXPECT_EQ(Start(board.Row(24), kPrompt.size()), kPrompt);

  ConferenceMachine next;
  next.SetUpBoard(23, 1);
  next.ChooseConfigThen("Y\r");
  ASSERT_TRUE(next.RunAddPathsUntilWaiting());
  EXPECT_EQ(Start(next.Row(23), RowOf(23).size()), RowOf(23));
  EXPECT_EQ(next.AttributeAt(23, 2), 0x0F) << "after Y the colour stays that of the prompt";
  EXPECT_EQ(Start(next.Row(24), kPrompt.size()), kPrompt);
}

TEST(AddPaths, YEndsThePickingInAnyCase) {
  // Blanks and double quotes around the letter don't count, nor does its case. The last script is
  // the one with two answers, so only that run gets past the end-of-list prompt.
  for (const std::string keys : {"Y\r", "y\r", "  y  \r", "\"Y\"\r", "y\rY\r"}) {
    ConferenceMachine board;
    board.SetUpBoard(23, 1);
    board.ChooseConfigThen(keys);
    const std::string before = board.machine.ReadFile("CATLOG.CFG");
    const bool waiting = board.RunAddPathsUntilWaiting();
    // One Y pages on, the second ends; a single one leaves the last prompt.
    EXPECT_EQ(waiting, keys.find('\r') == keys.rfind('\r')) << keys;
    EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), before) << keys;
    EXPECT_EQ(board.Bells(), 0) << keys;
  }
}

// With no conferences the first prompt is already the end-of-list prompt, right below the header,
// so a single Y ends the run.
TEST(AddPaths, EmptyListEndsAtTheFirstY) {
  ConferenceMachine board;
  board.SetUpBoard(0, 0);
  board.ChooseConfigThen("");
  ASSERT_TRUE(board.RunAddPathsUntilWaiting());
  EXPECT_EQ(Start(board.Row(2), kPrompt.size()), kPrompt);

  ConferenceMachine ended;
  ended.SetUpBoard(0, 0);
  ended.ChooseConfigThen("Y\r");
  ended.RunAddPaths();
  EXPECT_EQ(ended.machine.terminal.KeysLeft(), 0u);
  EXPECT_EQ(ended.Config(), ConfigLines("1", 1));
  // The file is made even when there is nothing to list, and stays empty.
  EXPECT_EQ(ended.machine.ReadFile("Catlog.Dat"), "");
}

// Conference 2 is chosen, its records 1 and 3 are picked, and 0 leaves the directory step. The
// count goes from 1 to 3.
TEST(AddPaths, TwoDirectoriesAddedAndCounted) {
  ConferenceMachine board;
  board.SetUpBoard(3, 4);
  board.ChooseConfigThen("2\r1\r3\r0\rY\r");
  board.RunAddPaths();
  EXPECT_EQ(board.machine.terminal.KeysLeft(), 0u);
  EXPECT_EQ(board.Config(), WithEntries(ConfigLines("3", 1), {1, 3}));
  EXPECT_EQ(board.RootNames(),
            (std::vector<std::string>{"CATLOG.CFG", "Catlog.Dat", "KELVOR.DAT", "PCB"}))
      << "no Catlog.$$$, no KELVOR.$$$";
  // The list and the directory step scroll below a fixed header. At the end the window must take
  // in row 1 again.
  EXPECT_EQ(board.machine.console.WindowTop(), 1);
  EXPECT_EQ(board.machine.console.WindowBottom(), 24);
}

// Entries appended to a file that is no configuration would corrupt it: the
// chooser refuses it and stays, and nothing is written or rebuilt.
TEST(AddPaths, AFileWithoutACountLineIsRefusedInTheChooser) {
  // The length 8 is needed: without it the string would end at the NUL byte and hold just "BBS".
  std::vector<std::string> with_nul = ConfigLines("1", 1);
  with_nul[0] = std::string("BBS\0Name", 8);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty", ""},
      {"twenty lines", CrLf(std::vector<std::string>(20, "setting"))},
      {"a count of letters", CrLf(ConfigLines("one", 1))},
      {"a NUL byte in a setting", CrLf(with_nul)},
  };
  for (const auto& [label, bytes] : files) {
    ConferenceMachine board;
    board.SetUpBoard(3, 4);
    board.machine.WriteFile("CATLOG.CFG", bytes);
    // The refused file leaves the chooser open, so it takes one more key, Esc, to end the run.
    // That is a normal end, hence error 0 below.
    board.ChooseConfigThen("\x1b");
    EXPECT_EQ(ErrorOf([&] { board.RunAddPaths(); }), 0) << label;
    EXPECT_EQ(board.machine.terminal.KeysLeft(), 0u) << label;
    EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), bytes) << label;
    EXPECT_EQ(board.RootNames(), (std::vector<std::string>{"CATLOG.CFG", "KELVOR.DAT", "PCB"}))
        << label << ": no Catlog.Dat";
  }
}

TEST(AddPaths, ALastLineWithoutLineEndKeepsItsOwnLine) {
  ConferenceMachine board;
  board.SetUpBoard(3, 4);
  std::string unfinished = CrLf(ConfigLines("1", 1));
  unfinished.resize(unfinished.size() - 2);  // "VORNTAB" without its CR LF
  board.machine.WriteFile("CATLOG.CFG", unfinished);
  board.ChooseConfigThen("2\r1\r0\rY\r");
  EXPECT_EQ(ErrorOf([&] { board.RunAddPaths(); }), 0);
  // The missing CR LF is put in before the entry. Otherwise the description would run on from the
  // last line and the entries would no longer be pairs of lines.
  EXPECT_EQ(board.Config(), WithEntries(ConfigLines("2", 1), {1}));

  ConferenceMachine untouched;  // nothing added: nothing written either
  untouched.SetUpBoard(3, 4);
  untouched.machine.WriteFile("CATLOG.CFG", unfinished);
  untouched.ChooseConfigThen("Y\r");
  untouched.RunAddPaths();
  EXPECT_EQ(untouched.machine.ReadFile("CATLOG.CFG"), unfinished);
}

// With 30 conferences the choice is made at a full page's prompt, so the picking goes on after the
// directory step, from conference 1 and not from where it was.
TEST(AddPaths, RelistsFromTheFirstAfterAPick) {
  ConferenceMachine board;
  board.SetUpBoard(30, 2);
  board.ChooseConfigThen("5\r2\r0\r");
  ASSERT_TRUE(board.RunAddPathsUntilWaiting());
  EXPECT_EQ(Start(board.Row(1), 26), "                      Choo");
  EXPECT_EQ(Start(board.Row(2), RowOf(1).size() + 1), RowOf(1) + " ");
  EXPECT_EQ(Start(board.Row(23), RowOf(22).size()), RowOf(22));
  EXPECT_EQ(Start(board.Row(24), kPrompt.size()), kPrompt);
  // Conference 5's directory list was the one shown.
  board.program.files.CloseAllFiles();
  const std::vector<std::string> lines = board.Config();
  // 21 lines up to the count, two for the entry that was there and two for the pick. Index 24 is
  // thus the path of the new entry.
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[24], RecordPath(2));
}

TEST(AddPaths, DirectoryHeaderNamesTheConference) {
  ConferenceMachine board;
  board.SetUpBoard(6, 2);
  // Only the number at the start of an answer is read, so "5abc" chooses conference 5.
  board.ChooseConfigThen("5abc\r");
  ASSERT_TRUE(board.RunAddPathsUntilWaiting());
  EXPECT_EQ(Start(board.Row(1), 26), "                      Choo") << "header kept";
  EXPECT_EQ(Start(board.Row(3), 33), "       Conference 5 - C:\\PCB\\DIR5");
  EXPECT_EQ(Start(board.Row(7), 18), "Directory to Add? ");
}

TEST(AddPaths, EndOfListPromptEndsThePickingWhateverIsChosen) {
  ConferenceMachine board;
  board.SetUpBoard(3, 2);
  // At the end-of-list prompt conference 3 is chosen; after its directory
  // step the operation ends, without showing the list again.
  board.ChooseConfigThen("3\r2\r0\r");
  board.RunAddPaths();
  EXPECT_EQ(board.machine.terminal.KeysLeft(), 0u);
  EXPECT_EQ(board.Config(), WithEntries(ConfigLines("2", 1), {2}));
}

TEST(AddPaths, PickOnAFullPageThenPageToTheEnd) {
  ConferenceMachine board;
  board.SetUpBoard(23, 2);
  // Page 1 prompt: 23 is not listed yet but is a conference, so it is
  // chosen; then the list again: page 1, Y, row 23, end prompt Y.
  board.ChooseConfigThen("23\r1\r0\rY\rY\r");
  board.RunAddPaths();
  EXPECT_EQ(board.machine.terminal.KeysLeft(), 0u);
  EXPECT_EQ(board.Config().size(), 25u);
  EXPECT_EQ(board.Config()[20], "2");
}

TEST(AddPaths, NumbersThatNameNoConferenceBeepAndAskAgain) {
  ConferenceMachine board;
  board.SetUpBoard(3, 2);
  board.machine.terminal.SetKeysPerWait(1);  // more keys than the type-ahead holds
  // Values below and just above the range 1 to 3, answers without a number, numbers too large for
  // a 16-bit integer, which must beep and not end in an overflow error, and two ways to write a
  // number that comes to 0.
  const std::string bad[] = {"0", "-1", "4", "abc", "", "  ", "99999", "-40000", "0.4", "&H0"};
  std::string keys;
  for (const std::string& answer : bad) keys += answer + "\r";
  board.ChooseConfigThen(keys + "Y\r");
  const std::string before = board.machine.ReadFile("CATLOG.CFG");
  board.RunAddPaths();
  // One bell for each bad answer and none for the Y that ends the run.
  EXPECT_EQ(board.Bells(), static_cast<int>(std::size(bad)));
  EXPECT_EQ(board.machine.terminal.KeysLeft(), 0u);
  EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), before);
}

TEST(AddPaths, BadNumberOnAFullPageKeepsThePlace) {
  ConferenceMachine board;
  board.SetUpBoard(23, 1);
  board.ChooseConfigThen("77\r");
  ASSERT_TRUE(board.RunAddPathsUntilWaiting());
  EXPECT_EQ(board.Bells(), 1);
  EXPECT_EQ(Start(board.Row(23), kPrompt.size() + 2), kPrompt + "77");
  // A list begun again would have put conference 22 on row 23, where the answered prompt is now.
  EXPECT_EQ(Start(board.Row(24), kPrompt.size()), kPrompt) << "the same question again";
}

TEST(AddPaths, CancelledChooserChangesNothing) {
  ConferenceMachine board;
  board.SetUpBoard(3, 2);
  board.Type("\x1B");
  board.RunAddPaths();
  EXPECT_EQ(board.RootNames(), (std::vector<std::string>{"CATLOG.CFG", "KELVOR.DAT", "PCB"}));
  EXPECT_EQ(board.Config(), ConfigLines("1", 1));
  EXPECT_EQ(board.program.ConfigFileName, "CATLOG.CFG");
}

TEST(AddPaths, WrongCountCorrectedWhenNothingAdded) {
  ConferenceMachine board;
  board.SetUpBoard(2, 2);
  board.WriteConfig(ConfigLines("5", 3));
  board.ChooseConfigThen("Y\r");
  board.RunAddPaths();
  EXPECT_EQ(board.Config(), ConfigLines("3", 3));
}

TEST(AddPaths, NothingAddedAndARightCountLeavesTheFileUntouched) {
  ConferenceMachine board;
  board.SetUpBoard(2, 2);
  board.WriteConfig(ConfigLines("3", 3));
  struct stat before {};
  ASSERT_EQ(stat(board.machine.HostPath("CATLOG.CFG").c_str(), &before), 0);
  board.ChooseConfigThen("Y\r");
  board.RunAddPaths();
  struct stat after {};
  ASSERT_EQ(stat(board.machine.HostPath("CATLOG.CFG").c_str(), &after), 0);
  // A replacement renamed over the file would change its inode, and a write in place would change
  // its time. Both have to stay the same to show that nothing was written.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(board.Config(), ConfigLines("3", 3));
}

// One run that ends in an error: what is broken on the board, the keys typed after the
// configuration is chosen, and the error number expected.
struct ErrorEndCase {
  std::string name;
  // Runs after the board and its configuration are written, so it may remove or overwrite any of
  // those files.
  std::function<void(ConferenceMachine&)> break_it;
  std::string keys;
  int error;
};

// GoogleTest finds this by its argument type and prints the name where it would otherwise dump the
// bytes of the struct.
void PrintTo(const ErrorEndCase& c, std::ostream* out) {
  *out << c.name;
}

class AddPathsErrorEnd : public ::testing::TestWithParam<ErrorEndCase> {};

TEST_P(AddPathsErrorEnd, KeepsEveryLineOfTheConfiguration) {
  ConferenceMachine board;
  // More than a page: the first prompt comes after row 22, the picking goes on.
  board.SetUpBoard(25, 3);
  board.WriteConfig(ConfigLines("2", 2));
  GetParam().break_it(board);
  // Read only now because break_it may have written a configuration of its own.
  const std::vector<std::string> before = board.Config();
  board.ChooseConfigThen(GetParam().keys);
  EXPECT_EQ(ErrorOf([&] { board.RunAddPaths(); }), GetParam().error);
  board.program.files.CloseAllFiles();  // as the error report does
  std::vector<std::string> after = board.Config();
  // Must stop the test here: the comparison at the end takes before.size() lines from `after` and
  // would run past its end.
  ASSERT_GE(after.size(), before.size());
  // Line 21 counts the entries picked before the end, unless the file never
  // was whole entries (then it is left for the rewrite, as it was).
  const std::size_t lines_after = after.size() - kEntryCountLine;
  EXPECT_EQ(after[kEntryCountLine - 1], lines_after % 2 == 0
                                            ? CountText(static_cast<int>(lines_after / 2))
                                            : before[kEntryCountLine - 1]);
  // The count has been checked and is the one line that may differ. With the old value put back,
  // all earlier lines can be compared at once.
  after[kEntryCountLine - 1] = before[kEntryCountLine - 1];
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + before.size()), before);
}

// Where keys are given, conference 1 gets a pick before the error comes, so these cases also show
// that a pick outlives it. The others fail before any conference can be chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddPathsErrorEnd,
    ::testing::Values(
        ErrorEndCase{
            "NoKelvorDat",
            [](ConferenceMachine& b) { std::filesystem::remove(b.machine.HostPath("KELVOR.DAT")); },
            "", error::kFileNotFound},
        ErrorEndCase{
            "MissingCnames",
            [](ConferenceMachine& b) { std::filesystem::remove(b.machine.HostPath("PCB/CNAMES")); },
            "", error::kFileNotFound},
        ErrorEndCase{
            "MissingDirectoryList",
            [](ConferenceMachine& b) { std::filesystem::remove(b.machine.HostPath("PCB/DIR2")); },
            "1\r1\r0\r2\r", error::kFileNotFound},
        ErrorEndCase{
            "DirectoryListNotAMultipleOf96",
            [](ConferenceMachine& b) { b.machine.WriteFile("PCB/DIR2", DirListOf(2) + "short"); },
            "1\r1\r0\r2\r", error::kInputPastEndOfFile},
        ErrorEndCase{"OddLinesAfterLine21",
                     [](ConferenceMachine& b) {
                       std::vector<std::string> lines = ConfigLines("2", 2);
                       // A lone line breaks the pairs. Picking still works, and the error comes
                       // only from the count rewrite, after the second Y has ended the picking.
                       lines.push_back("odd");
                       b.WriteConfig(lines);
                     },
                     "1\r1\r0\rY\rY\r", error::kInputPastEndOfFile},
        ErrorEndCase{"CnamesCutShort",
                     [](ConferenceMachine& b) { b.WriteCnames(CnamesOf(25) + "stray\r\n"); }, "",
                     error::kInputPastEndOfFile}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(AddPaths, EntriesAddedBeforeAnErrorEndStay) {
  ConferenceMachine board;
  board.SetUpBoard(25, 3);
  std::filesystem::remove(board.machine.HostPath("PCB/DIR2"));
  board.ChooseConfigThen("1\r3\r0\r2\r");
  EXPECT_EQ(ErrorOf([&] { board.RunAddPaths(); }), error::kFileNotFound);
  board.program.files.CloseAllFiles();
  // The pick went in with its count.
  EXPECT_EQ(board.Config(), WithEntries(ConfigLines("2", 1), {3}));
}

}  // namespace
}  // namespace kelvor::testing
