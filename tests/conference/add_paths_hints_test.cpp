// The stderr line of a failure on KELVOR.DAT or the CNAMES path it holds: a
// hint that points to INIT.
#include "conference/add_paths_hints.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "conference/conference_list.h"
#include "support/case_names.h"
#include "support/raised_cause.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

// One failing step and the complete stderr line expected for it. The step has to end in a
// ProgramError, or the test fails.
struct HintCase {
  const char* label;
  const char* kelvor_dat;  // nullptr: there is none
  std::function<void(TextFiles&)> step;
  std::string line;  // <C> stands for drive C:'s host directory
};

// The first three cases lead to an INIT hint, each with its own wording; the last shows that a
// missing CNAMES does not. The expected lines repeat a file name in the letter case the step used.
const HintCase kHintCases[] = {
    {"kelvor dat missing", nullptr,
     [](TextFiles& files) { files.OpenFile(2, "kelvor.dat", FileMode::ForInput); },
     "kelvor: <C>/kelvor.dat: not found (open for reading); run \"kelvor INIT\" in this directory "
     "first"},
    {"kelvor dat empty", "",
     [](TextFiles& files) {
       // The file exists in this case, so the open succeeds and the failure comes from reading the
       // first line.
       files.OpenFile(2, "KELVOR.DAT", FileMode::ForInput);
       files.ReadLine(2);
     },
     "kelvor: <C>/KELVOR.DAT: ends before what is read from it (read); it holds no path; run "
     "\"kelvor INIT\" in this directory again"},
    {"empty cnames path", nullptr,
     [](TextFiles& files) { files.OpenFile(2, "", FileMode::ForInput); },
     "kelvor: (no name): no file name (open for reading); KELVOR.DAT holds an empty path; run "
     "\"kelvor INIT\" and give the path of CNAMES"},
    {"another file keeps the general hint", nullptr,
     [](TextFiles& files) { files.OpenFile(2, "CNAMES", FileMode::ForInput); },
     "kelvor: <C>/CNAMES: not found (open for reading); check the path, and the drive settings "
     "(KELVOR_DRIVE_<L>) that DOS paths go through"},
};

class AddPathsHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(AddPathsHint, PointsToInit) {
  const HintCase& c = GetParam();
  TestMachine machine;
  if (c.kelvor_dat != nullptr) machine.WriteFile("KELVOR.DAT", c.kelvor_dat);
  EXPECT_EQ(RaisedBy([&] { c.step(machine.files); }, AddPathsHints()).line,
            OnDriveC(c.line, machine.root));
}

INSTANTIATE_TEST_SUITE_P(Cases, AddPathsHint, ::testing::ValuesIn(kHintCases), LabelledCaseName());

struct ListEndCase {
  const char* label;
  std::string list;    // DIR.LST
  std::string ending;  // of the stderr line, after "(read)"
};

// Directory lists whose records do not fit, read record by record as the
// directory step reads them.
const ListEndCase kListEndCases[] = {
    {"100 bytes", std::string(100, 'r'),
     "; 100 bytes: not a whole number of 96-byte records; restore the conference's directory "
     "list or make it again with the board's tools"},
    {"1Ah inside record 2", std::string(130, 'r') + "\x1a" + std::string(61, 'r'),
     "; record 2 holds the byte 1Ah at offset 130: readers take that byte as the end of the "
     "file; restore the conference's directory list or make it again with the board's tools"},
    {"whole records read too far", std::string(192, 'r'), ""},
};

class DirectoryListEnd : public ::testing::TestWithParam<ListEndCase> {};

TEST_P(DirectoryListEnd, TellsTheRecords) {
  const ListEndCase& c = GetParam();
  TestMachine machine;
  machine.WriteFile("DIR.LST", c.list);
  machine.files.OpenFile(3, "DIR.LST", FileMode::ForInput);
  const auto read_three_records = [&] {
    for (int record = 0; record < 3; ++record) machine.files.ReadChars(3, 96);
  };
  EXPECT_EQ(RaisedBy(read_three_records, AddPathsHints()).line,
            "kelvor: " + machine.HostPath("DIR.LST").string() +
                ": ends before what is read from it (read)" + c.ending);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryListEnd, ::testing::ValuesIn(kListEndCases),
                         LabelledCaseName());

// A CNAMES path that leads nowhere was read from KELVOR.DAT: the line names
// that file, which INIT writes.
TEST(AddPathsHint, NamesTheFileACnamesPathCameFrom) {
  struct {
    const char* path;
    std::string reason;
    std::string host;
  } const cases[] = {
      {"C:\\PCB\\MIAN\\CNAMES", "a directory on the way does not exist", "PCB/MIAN/CNAMES"},
      {"C:\\PCB\\CNAMES", "not found", "PCB/CNAMES"},
  };
  for (const auto& c : cases) {
    TestMachine machine;
    machine.MakeDirectory("PCB");
    machine.MakeDirectory("LISTS");
    machine.WriteFile("LISTS/KELVOR.DAT", std::string(c.path) + "\r\n");
    machine.files.ChangeDirectory("LISTS");
    EXPECT_EQ(RaisedBy([&] { BuildConferenceList(machine.files); }, AddPathsHints()).line,
              "kelvor: " + machine.HostPath(c.host).string() + ": " + c.reason +
                  " (open for reading); the path comes from " +
                  machine.HostPath("LISTS/KELVOR.DAT").string() +
                  ", which \"kelvor INIT\" run in that directory sets; DOS paths go through "
                  "the drive settings (KELVOR_DRIVE_<L>)")
        << c.path;
  }
}

// A CNAMES path that the host refuses for a reason of its own: the line gives
// that reason and its hint, then where the path came from.
TEST(AddPathsHint, NamesTheFileAFaultyCnamesPathCameFrom) {
  const std::string long_part(300, 'N');
  struct {
    std::string path;
    std::string host;
    std::string reason;
  } const cases[] = {
      {"C:\\PCB\\LOOP", "PCB/LOOP",
       "too many levels of symbolic links (open for reading); a symbolic link on the way leads "
       "back to itself: mend or remove it"},
      {"C:\\PCB\\" + long_part, "PCB/" + long_part,
       "name too long (open for reading); choose a shorter path"},
  };
  for (const auto& c : cases) {
    TestMachine machine;
    machine.MakeDirectory("PCB");
    std::filesystem::create_symlink("LOOP", machine.HostPath("PCB/LOOP"));
    machine.MakeDirectory("LISTS");
    machine.WriteFile("LISTS/KELVOR.DAT", c.path + "\r\n");
    machine.files.ChangeDirectory("LISTS");
    EXPECT_EQ(RaisedBy([&] { BuildConferenceList(machine.files); }, AddPathsHints()).line,
              "kelvor: " + machine.HostPath(c.host).string() + ": " + c.reason +
                  "; the path comes from " + machine.HostPath("LISTS/KELVOR.DAT").string() +
                  ", which \"kelvor INIT\" run in that directory sets")
        << c.path;
  }
}

// Without a reason of the host's, a path the look-up refuses keeps the
// general hint: where it came from is no help there.
TEST(AddPathsHint, LeavesTheSourceOutWithoutAHostReason) {
  TestMachine machine;
  machine.WriteFile("KELVOR.DAT", "C:\\PCB\\A|B\r\n");
  EXPECT_EQ(RaisedBy([&] { BuildConferenceList(machine.files); }, AddPathsHints()).line,
            "kelvor: C:\\PCB\\A|B: not a valid file name (open for reading); a file name may "
            "not hold \" * ? < > | or control characters");
}

// CNAMES that ends inside a conference's block: the line says how the
// blocks are counted, unless its line ends or a 1Ah byte explain the end.
TEST(AddPathsHint, TellsHowCnamesBlocksAreCounted) {
  std::string block;
  for (int item = 1; item <= 33; ++item) block += "item " + std::to_string(item) + "\r\n";
  std::string line_feeds;
  for (const char c : block)
    if (c != '\r') line_feeds.push_back(c);
  const std::string blocks_hint =
      "; each conference takes 33 items of CNAMES (a line with a comma outside double quotes "
      "counts as two), and its last conference is cut short";
  struct {
    std::string cnames;
    std::string ending;
  } const cases[] = {
      {block + block.substr(0, 40), blocks_hint},
      // 33 lines, but a comma makes 34 items of them.
      {"Main\r\n" + block.substr(block.find("item 2\r\n")).replace(0, 6, "item 2, more"),
       blocks_hint},
      {line_feeds,
       "; it has LF line ends where CR LF line ends are needed (unix2dos converts them)"},
  };
  for (const auto& c : cases) {
    TestMachine machine;
    machine.WriteFile("KELVOR.DAT", "C:\\CNAMES\r\n");
    machine.WriteFile("CNAMES", c.cnames);
    const RaisedError raised =
        RaisedBy([&] { BuildConferenceList(machine.files); }, AddPathsHints());
    EXPECT_EQ(raised.number, error::kInputPastEndOfFile) << c.cnames;
    EXPECT_EQ(raised.line, "kelvor: " + machine.HostPath("CNAMES").string() +
                               ": ends before what is read from it (read)" + c.ending);
  }
}

}  // namespace
}  // namespace kelvor
