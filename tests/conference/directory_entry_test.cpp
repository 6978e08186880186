// The directory step: the listing of a directory list file and the path
// entries appended for the chosen records.
#include "conference/directory_entry.h"

#include <gtest/gtest.h>

#include <ostream>

#include "conference_fixture.h"
#include "console/error.h"

namespace kelvor::testing {
namespace {

// A machine as the conference picker leaves it for the directory step: the
// window at rows 2-24 with the picker's header on row 1.
class StepMachine {
 public:
  StepMachine() {
    board.machine.MakeDirectory("PCB");
    board.WriteConfig(ConfigLines("1", 1));
  }

  void WriteList(std::string_view bytes) { board.machine.WriteFile("PCB/DIR1", bytes); }

  // Runs the step for "Main Board"; the key script is the operator's.
  int RunStep(std::string_view keys, std::string_view list_file = "C:\\PCB\\DIR1") {
    // The header is printed while row 1 is inside the window; the smaller window then keeps the
    // step from scrolling or clearing it, which a test can check.
    Console& console = board.machine.console;
    console.SetTextWindow(1, 24);
    console.PrintText("header row", LineEnd::Yes);
    console.SetTextWindow(2, 24);
    // Keys are queued first, since the step reads them while it runs; they should finish with an
    // answer that ends the step, or the script runs out.
    board.Type(keys);
    const int error = ErrorOf([&] { AddDirectories(board.program, "Main Board", list_file); });
    board.program.files.CloseAllFiles();
    return error;
  }

  // Runs the step until its key script runs out.
  void RunUntilWaiting(std::string_view keys) {
    board.machine.console.SetTextWindow(2, 24);
    board.Type(keys);
    // ScriptExhausted marks the wait for a key that never comes; the screen is left as it stood
    // then, ready for Row and AttributeAt.
    EXPECT_THROW(AddDirectories(board.program, "Main Board", "C:\\PCB\\DIR1"), ScriptExhausted);
  }

  std::vector<std::string> Added() const {
    std::vector<std::string> lines = board.Config();
    // Skips 20 setting lines, the count line and the two lines of the built-in entry. The file
    // must have at least these 23 lines.
    return {lines.begin() + 23, lines.end()};
  }

  // In the file the description comes first, behind one blank, though the record holds the path
  // first.
  static std::vector<std::string> Entry(int i) {
    return {" " + RecordDescription(i), RecordPath(i)};
  }

  ConferenceMachine board;
};

// StepMachine is kept apart from ::testing::Test, which is abstract, so that tests with several
// cases can build a fresh one for each pass.
class DirectoryStep : public ::testing::Test, public StepMachine {};

TEST_F(DirectoryStep, HeaderAndRows) {
  WriteList(DirListOf(3));
  RunUntilWaiting("");
  // The step begins at row 2: blank, title, blank, then records from row 5, which puts the
  // question after three records on row 8.
  EXPECT_EQ(board.Row(2), std::string(80, ' '));
  EXPECT_EQ(board.Row(3).substr(0, 31), "       Main Board - C:\\PCB\\DIR1");
  EXPECT_EQ(board.AttributeAt(3, 8), 0x0F);
  EXPECT_EQ(board.Row(4), std::string(80, ' '));
  for (int i = 1; i <= 3; ++i) {
    const std::string row = " " + std::to_string(i) + " -> " + RecordDescription(i) + RecordPath(i);
    EXPECT_EQ(board.Row(4 + i).substr(0, row.size()), row);
    EXPECT_EQ(board.AttributeAt(4 + i, 2), 0x07);
  }
  EXPECT_EQ(board.Row(8).substr(0, 18), "Directory to Add? ");
  EXPECT_EQ(board.AttributeAt(8, 1), 0x0F);
}

TEST_F(DirectoryStep, MorePromptAfterEvery18Records) {
  struct Case {
    int records;
    int more_prompts;
    int question_row;
    int last_record_row;
  };
  // Records start on row 5, so record 17 is on row 21 and record 18 on row 22, followed by More on
  // row 23 and the question on row 24. Record 19 is printed on row 24, and its line end scrolls
  // the window by one, leaving it on row 23. A list that ends on a multiple of 18 still gets its
  // prompt.
  for (const Case c : {Case{17, 0, 22, 21}, Case{18, 1, 24, 22}, Case{19, 1, 24, 23},
                       Case{36, 2, 24, 22}, Case{37, 2, 24, 23}}) {
    StepMachine step;
    step.WriteList(DirListOf(c.records));
    // One Enter per "More"; the wait after them must be the question.
    step.RunUntilWaiting(std::string(static_cast<std::size_t>(c.more_prompts), '\r'));
    EXPECT_EQ(step.board.Row(c.question_row).substr(0, 18), "Directory to Add? ") << c.records;
    const std::string last = " " + std::to_string(c.records) + " -> ";
    EXPECT_EQ(step.board.Row(c.last_record_row).substr(0, last.size()), last) << c.records;
    if (c.records % 18 == 0) {
      EXPECT_EQ(step.board.Row(23).substr(0, 6), "More? ") << c.records;
      EXPECT_EQ(step.board.AttributeAt(23, 1), 0x0F) << c.records;
    }
  }
}

TEST_F(DirectoryStep, MoreAnswerIsDropped) {
  WriteList(DirListOf(18));
  EXPECT_EQ(RunStep("1\r0\r"), 0) << "the 1 answers More";
  EXPECT_TRUE(Added().empty());
}

TEST_F(DirectoryStep, ChosenRecordsAppendedInOrder) {
  WriteList(DirListOf(5));
  // Number 2 is picked twice and written twice: no duplicate is dropped, and the order is that of
  // the answers.
  EXPECT_EQ(RunStep("2\r5\r2\r1\r0\r"), 0);
  std::vector<std::string> expected;
  for (int i : {2, 5, 2, 1}) {
    const auto entry = Entry(i);
    expected.insert(expected.end(), entry.begin(), entry.end());
  }
  EXPECT_EQ(Added(), expected);
  EXPECT_EQ(board.Bells(), 0);
}

TEST_F(DirectoryStep, NumbersOutsideTheListBeepAndWriteNothing) {
  WriteList(DirListOf(4));
  // The first four numbers are refused, among them the ends of the 16-bit range; the 4 after them
  // shows that a refusal does not end the step.
  EXPECT_EQ(RunStep("5\r-1\r32767\r-32768\r4\r0\r"), 0);
  EXPECT_EQ(board.Bells(), 4);
  EXPECT_EQ(Added(), Entry(4));
}

TEST_F(DirectoryStep, ZeroOrAnEmptyAnswerEndsIt) {
  // Blanks count as 0, and 0.2 rounds to 0.
  for (const std::string keys : {"0\r", "\r", "  \r", "0.2\r"}) {
    StepMachine step;
    step.WriteList(DirListOf(2));
    EXPECT_EQ(step.RunStep(keys), 0) << keys;
    EXPECT_EQ(step.board.machine.terminal.KeysLeft(), 0u) << keys;
    EXPECT_TRUE(step.Added().empty()) << keys;
    // The step clears its window but hands it back with the same bounds, rows 2 to 24.
    EXPECT_EQ(step.board.machine.console.WindowTop(), 2);
    EXPECT_EQ(step.board.machine.console.WindowBottom(), 24);
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(step.board.Row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(step.board.Row(1).substr(0, 10), "header row") << "row 1 kept";
  }
}

TEST_F(DirectoryStep, FieldsTakenByteForByte) {
  // Filling blanks, code page 437 bytes and a description of 35 characters.
  const std::string path =
      "C:\\\xB3"
      "FILES\\"
      "\x82"
      "t\xE9  ";
  const std::string description = "\xC9\xCD\xBB Upload \x01 area";
  std::string list = DirListRecordBytes("C:\\FIRST", "first") +
                     DirListRecordBytes(path, description, "\xFF\xFE ignored", '\xDB');
  WriteList(list);
  EXPECT_EQ(RunStep("2\r0\r"), 0);
  const std::string bytes = board.machine.ReadFile("CATLOG.CFG");
  // Record 2 starts at byte 96. In a record the path is bytes 0 to 29 and the description bytes 60
  // to 94; bytes 30 to 59 and byte 95 are skipped.
  const std::string entry = " " + list.substr(96 + 60, 35) + "\r\n" + list.substr(96, 30) + "\r\n";
  // Sizes are unsigned: without this stop a short file would make the subtraction below wrap.
  ASSERT_GE(bytes.size(), entry.size());
  EXPECT_EQ(bytes.substr(bytes.size() - entry.size()), entry);
  const auto added = Added();
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].size(), 36u);
  EXPECT_EQ(added[1].size(), 30u);
}

TEST_F(DirectoryStep, EmptyListEveryNumberButZeroBeeps) {
  WriteList("");
  EXPECT_EQ(RunStep("1\r2\r0\r"), 0);
  EXPECT_EQ(board.Bells(), 2);
  EXPECT_TRUE(Added().empty());
}

TEST_F(DirectoryStep, RecordBeginningWithCtrlZEndsTheListing) {
  // The Ctrl-Z replaces the first byte of a third record, so whole records still follow from
  // there; they are not listed, and 3 beeps.
  WriteList(DirListOf(2) + "\x1A" + DirListOf(3).substr(1));
  EXPECT_EQ(RunStep("3\r2\r0\r"), 0);
  EXPECT_EQ(board.Bells(), 1);
  EXPECT_EQ(Added(), Entry(2));
}

struct ListFailureCase {
  std::string name;
  std::string bytes;  // "-" for a directory in place of the file, "" + missing flag below
  bool missing = false;
  int error;
};

void PrintTo(const ListFailureCase& c, std::ostream* out) {
  *out << c.name;
}

// DirectoryStep already has ::testing::Test as a base, so only the parameter part is added;
// TestWithParam would bring in a second one.
class DirectoryListFailure : public DirectoryStep,
                             public ::testing::WithParamInterface<ListFailureCase> {};

TEST_P(DirectoryListFailure, ErrorEndKeepsTheConfiguration) {
  const std::string before = board.machine.ReadFile("CATLOG.CFG");
  if (GetParam().bytes == "-")
    board.machine.MakeDirectory("PCB/DIR1");
  else if (!GetParam().missing)
    WriteList(GetParam().bytes);
  // The keys would pick record 1, so a listing that wrongly went on would change the file.
  EXPECT_EQ(RunStep("1\r0\r"), GetParam().error);
  EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), before);
}

std::string CtrlZInside() {
  std::string list = DirListOf(3);
  // Byte 40 of record 2 lies in the skipped part, yet it ends the data there and leaves the record
  // cut short.
  list[96 + 40] = '\x1A';
  return list;
}

// Whole records are 96 bytes: 287 bytes lack one and 193 have one too many, and both leave a last
// record that cannot be filled.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoryListFailure,
    ::testing::Values(
        ListFailureCase{"Missing", "", true, error::kFileNotFound},
        ListFailureCase{"IsADirectory", "-", false, error::kPathFileAccessError},
        ListFailureCase{"ShortLastRecord", DirListOf(3).substr(0, 96 * 3 - 1), false,
                        error::kInputPastEndOfFile},
        ListFailureCase{"OneByteOver", DirListOf(2) + "x", false, error::kInputPastEndOfFile},
        ListFailureCase{"CtrlZInsideARecord", CtrlZInside(), false, error::kInputPastEndOfFile}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(DirectoryStep, EmptyListFileNameFails) {
  const std::string before = board.machine.ReadFile("CATLOG.CFG");
  EXPECT_EQ(RunStep("0\r", ""), error::kBadFileNameOrNumber);
  EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), before);
}

TEST_F(DirectoryStep, BinaryGarbageIsListedAsRecords) {
  // Every byte but Ctrl-Z, CR, LF and NUL, which the written fields may not
  // hold.
  std::string garbage;
  for (int i = 0; i < 96 * 4; ++i) {
    // 37 is odd, so 256 steps run through all byte values, and the 384 bytes make four records.
    const int byte = (i * 37 + 11) % 256;
    const bool refused = byte == 0x1A || byte == '\r' || byte == '\n' || byte == 0;
    garbage.push_back(static_cast<char>(refused ? 0x7F : byte));
  }
  WriteList(garbage);
  // Line 21 counts the pick.
  const std::string before = CrLf(ConfigLines("2", 1));
  EXPECT_EQ(RunStep("4\r0\r"), 0);
  EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), before + " " + garbage.substr(3 * 96 + 60, 35) +
                                                      "\r\n" + garbage.substr(3 * 96, 30) + "\r\n");
}

// A CR, LF or NUL in a written field would split the entry into more lines
// than two: the record beeps as an unmatched number does, and the file stays
// byte for byte. The same bytes in the skipped fields do no harm.
TEST_F(DirectoryStep, RecordThatWouldBreakALineBeepsAndAddsNothing) {
  struct Case {
    std::string path;
    std::string description;
    std::string ignored = "ignored";
    char ignored_byte = 'x';
    bool refused = true;
  };
  const std::string nul(1, '\0');
  const std::vector<Case> cases = {
      {"C:\\FILES\rX", "Files"},
      {"C:\\FILES\nX", "Files"},
      {"C:\\FILES" + nul + "X", "Files"},
      {"C:\\FILES", "Two\r\nlines"},
      {"C:\\FILES", "Line\nfeed"},
      {"C:\\FILES", "Nul" + nul + "inside"},
      {"\r", "\n"},
      {"C:\\FILES", "Files", "skipped\r\n" + nul, '\n', false},
  };
  for (const Case& c : cases) {
    StepMachine step;
    const std::string record = DirListRecordBytes(c.path, c.description, c.ignored, c.ignored_byte);
    step.WriteList(DirListOf(1) + record);
    // The record, then a sound one: the step goes on as it was.
    EXPECT_EQ(step.RunStep("2\r1\r0\r"), 0) << c.path << c.description;
    EXPECT_EQ(step.board.Bells(), c.refused ? 1 : 0) << c.path << c.description;
    // The built-in entry and record 1 make 2; a record that is not refused adds one more.
    std::vector<std::string> expected = ConfigLines(c.refused ? "2" : "3", 1);
    if (!c.refused)
      expected.insert(expected.end(), {" " + record.substr(60, 35), record.substr(0, 30)});
    // Record 1 was picked second, so its lines come last.
    const auto sound = Entry(1);
    expected.insert(expected.end(), sound.begin(), sound.end());
    EXPECT_EQ(step.board.machine.ReadFile("CATLOG.CFG"), CrLf(expected)) << c.path << c.description;
  }
}

}  // namespace
}  // namespace kelvor::testing
