// Each pick of the directory step goes into the configuration file at once,
// with its count, through a replacement: at any moment the file is the one
// before a pick or the one after it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>

#include "conference/config_rewrite.h"
#include "conference/directory_entry.h"
#include "conference_fixture.h"
#include "console/error.h"
#include "support/error_of.h"
#include "support/faulty_host_file_system.h"

namespace kelvor::testing {
namespace {

std::vector<std::string> Entry(int i) {
  return {" " + RecordDescription(i), RecordPath(i)};
}

class PickMachine {
 public:
  PickMachine() {
    board.machine.MakeDirectory("PCB");
    board.machine.WriteFile("PCB/DIR1", DirListOf(5));
    board.machine.console.SetTextWindow(2, 24);
  }
  // Runs the step until its key script runs out, as if the program were
  // killed at the next question.
  void PickThenStop(std::string_view keys) {
    board.Type(keys);
    EXPECT_THROW(AddDirectories(board.program, "Main Board", "C:\\PCB\\DIR1"), ScriptExhausted);
  }
  ConferenceMachine board;
};

struct PicksCase {
  std::string keys;
  std::vector<int> records;
  int bells = 0;  // numbers outside the list
};

void PrintTo(const PicksCase& c, std::ostream* out) {
  *out << c.records.size() << " picks";
}

class PickOnDisk : public ::testing::TestWithParam<PicksCase> {};

TEST_P(PickOnDisk, HoldsEveryPickSoFarWithItsCount) {
  PickMachine step;
  step.board.WriteConfig(ConfigLines("1", 1));
  step.PickThenStop(GetParam().keys);
  std::vector<std::string> expected = ConfigLines(std::to_string(1 + GetParam().records.size()), 1);
  for (const int i : GetParam().records) {
    const auto entry = Entry(i);
    expected.insert(expected.end(), entry.begin(), entry.end());
  }
  EXPECT_EQ(step.board.machine.ReadFile("CATLOG.CFG"), CrLf(expected));
  EXPECT_EQ(step.board.RootNames(), (std::vector<std::string>{"CATLOG.CFG", "PCB"}));
  EXPECT_EQ(step.board.Bells(), GetParam().bells);
  // The count rewrite then finds nothing to do.
  step.board.program.files.CloseAllFiles();
  struct stat before {};
  ASSERT_EQ(stat(step.board.machine.HostPath("CATLOG.CFG").c_str(), &before), 0);
  RewriteConfigFile(step.board.program);
  struct stat after {};
  ASSERT_EQ(stat(step.board.machine.HostPath("CATLOG.CFG").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickOnDisk,
                         ::testing::Values(PicksCase{"", {}}, PicksCase{"3\r", {3}},
                                           PicksCase{"3\r5\r", {3, 5}},
                                           PicksCase{"3\r9\r-1\r3\r1\r", {3, 3, 1}, 2}),
                         [](const auto& param_info) {
                           return std::to_string(param_info.param.records.size()) + "Picks";
                         });

// Files that are not whole entries after line 21 keep their bytes; the
// pick follows them as an append would, and line 21 is left to the rewrite.
struct TornCase {
  std::string name;
  std::string bytes;  // before the pick
  std::string after;  // after picking record 2
};

void PrintTo(const TornCase& c, std::ostream* out) {
  *out << c.name;
}

std::string EntryBytes(int i) {
  return CrLf(Entry(i));
}

std::string WithoutLastLineEnd(std::string bytes) {
  bytes.resize(bytes.size() - 2);
  return bytes;
}

std::vector<std::string> OddLines() {
  std::vector<std::string> lines = ConfigLines("1", 1);
  using namespace std::string_literals;
  lines.push_back("odd \x01\0 line"s);  // a NUL byte, which line reading drops
  return lines;
}

class TornFile : public ::testing::TestWithParam<TornCase> {};

TEST_P(TornFile, KeepsItsBytesAndGetsTheEntryAfterThem) {
  PickMachine step;
  step.board.machine.WriteFile("CATLOG.CFG", GetParam().bytes);
  step.PickThenStop("2\r");
  EXPECT_EQ(step.board.machine.ReadFile("CATLOG.CFG"), GetParam().after);
  EXPECT_EQ(step.board.RootNames(), (std::vector<std::string>{"CATLOG.CFG", "PCB"}));
}

const std::string kOdd = CrLf(OddLines());
const std::string kShort = CrLf(std::vector<std::string>(5, "x"));

INSTANTIATE_TEST_SUITE_P(
    Cases, TornFile,
    ::testing::Values(
        TornCase{"OddLinesAfterLine21", kOdd, kOdd + EntryBytes(2)},
        TornCase{"OddLinesLastWithoutLineEnd", WithoutLastLineEnd(kOdd), kOdd + EntryBytes(2)},
        TornCase{"EndsBeforeLine21", kShort, kShort + EntryBytes(2)},
        TornCase{"CtrlZAtTheEnd", kOdd + "\x1A", kOdd + EntryBytes(2)},
        TornCase{"Empty", "", EntryBytes(2)},
        // Whole entries whose last line lacks its line end: read whole, as
        // the rewrite reads it, and counted.
        TornCase{"WholeLastWithoutLineEnd", WithoutLastLineEnd(CrLf(ConfigLines("1", 1))),
                 CrLf(ConfigLines("2", 1)) + EntryBytes(2)},
        TornCase{"WholeWithAWrongCount", CrLf(ConfigLines("40000", 1)),
                 CrLf(ConfigLines("2", 1)) + EntryBytes(2)}),
    [](const auto& param_info) { return param_info.param.name; });

// A full disk, a failed sync or a failed rename at a pick: the error report,
// the file before the pick, nothing beside it.
class PickFault : public ::testing::TestWithParam<HostCall> {};

TEST_P(PickFault, LeavesTheFileBeforeThePick) {
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  TestMachine machine(host);
  Program& program = machine.program();
  machine.MakeDirectory("PCB");
  machine.WriteFile("PCB/DIR1", DirListOf(5));
  machine.WriteFile("CATLOG.CFG", CrLf(ConfigLines("2", 2)));
  const std::string before = machine.ReadFile("CATLOG.CFG");
  machine.console.SetTextWindow(2, 24);
  machine.terminal.Type("4\r0\r");
  host.Fail(GetParam(), ENOSPC, "", 1, 1);
  EXPECT_EQ(ErrorOf([&] { AddDirectories(program, "Main Board", "C:\\PCB\\DIR1"); }),
            error::kDiskFull);
  machine.files.CloseAllFiles();
  EXPECT_EQ(machine.ReadFile("CATLOG.CFG"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine.root),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickFault,
                         ::testing::Values(HostCall::Write, HostCall::Sync, HostCall::Rename),
                         [](const auto& param_info) {
                           switch (param_info.param) {
                             case HostCall::Write:
                               return std::string("Write");
                             case HostCall::Sync:
                               return std::string("Sync");
                             default:
                               return std::string("Rename");
                           }
                         });

// Key 3 takes only a configuration that is there: one that went away since
// it was chosen is reported, and the pick makes no file in its place.
TEST(PickOnDisk, AMissingFileIsReportedAndNotMade) {
  PickMachine step;
  step.board.Type("2\r");
  EXPECT_EQ(ErrorOf([&] { AddDirectories(step.board.program, "Main Board", "C:\\PCB\\DIR1"); }),
            error::kFileNotFound);
  EXPECT_EQ(step.board.RootNames(), (std::vector<std::string>{"PCB"}));
}

// The count is an integer field: a pick past 32,767 entries beeps.
TEST(PickOnDisk, APickPastTheLargestCountBeeps) {
  for (const int entries : {kMostEntries - 1, kMostEntries}) {
    PickMachine step;
    step.board.WriteConfig(ConfigLines(std::to_string(entries), entries));
    const std::string before = step.board.machine.ReadFile("CATLOG.CFG");
    step.PickThenStop("2\r");
    const std::vector<std::string> after = step.board.Config();
    if (entries == kMostEntries) {
      EXPECT_EQ(step.board.Bells(), 1);
      EXPECT_EQ(step.board.machine.ReadFile("CATLOG.CFG"), before);
    } else {
      EXPECT_EQ(step.board.Bells(), 0);
      EXPECT_EQ(after[kEntryCountLine - 1], "32767");
      EXPECT_EQ(after.size(), 21u + 2u * kMostEntries);
    }
  }
}

TEST(CountRewriteRange, MoreEntriesThanACountHoldsIsOverflowAndTouchesNothing) {
  ConferenceMachine board;
  board.WriteConfig(ConfigLines("1", kMostEntries + 1));
  const std::string before = board.machine.ReadFile("CATLOG.CFG");
  EXPECT_EQ(ErrorOf([&] { RewriteConfigFile(board.program); }), error::kOverflow);
  board.program.files.CloseAllFiles();
  EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), before);
  EXPECT_EQ(board.RootNames(), std::vector<std::string>{"CATLOG.CFG"});
}

TEST(CountRewriteRange, TheLargestCountIsWritten) {
  ConferenceMachine board;
  board.WriteConfig(ConfigLines("1", kMostEntries));
  RewriteConfigFile(board.program);
  EXPECT_EQ(board.Config()[kEntryCountLine - 1], "32767");
}

}  // namespace
}  // namespace kelvor::testing
