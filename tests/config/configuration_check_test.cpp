// `kelvor --check`'s findings: every rule of the layout reported at its
// line, and every added path followed through drive C: to the host.
#include "config/configuration_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "config/check_paths.h"
#include "support/case_names.h"
#include "support/forwarding_host_file_system.h"
#include "support/test_machine.h"
#include "support/test_text.h"

namespace kelvor {

// Checks the findings on a configuration in two stages: LayoutProblems gets bytes built in memory,
// and CheckConfiguration gets a name on a test machine whose drive C: is a host directory. The
// inputs are built largely from the sound 23 lines of SoundLines, and the findings listed with a
// case must be exactly those that come back. Two host doubles sit beneath the machine: one refuses
// an open, the other counts changes, locks and marks. PrintTo is in kelvor, not in the test
// namespace, so that GoogleTest finds it by argument-dependent lookup and prints a finding as line
// and message.
void PrintTo(const CheckProblem& problem, std::ostream* out) {
  *out << problem.line << ": " << problem.message;
}

namespace testing {
namespace {

std::vector<std::string> SoundLines() {
  return {"BBS",     "Sysop",
          "Text",    "",
          "AREAS",   "205",
          "SKIP",    "MASTER",
          "PcBoard", "NONE",
          "NONE",    "Y",
          "COLOR",   "7",
          "0",       "14",
          "1",       "N",
          "A.BLT",   "B.BLT",
          "1",       " Torvi Software Design",
          "VORNTAB"};
}

// The sound file with line `line` (from 1) holding `text`.
std::string WithLine(int line, const std::string& text) {
  std::vector<std::string> lines = SoundLines();
  lines[static_cast<std::size_t>(line - 1)] = text;
  return CrLf(lines);
}

std::string WithEntries(const std::string& count, int added) {
  std::vector<std::string> lines = SoundLines();
  lines[20] = count;
  for (int i = 0; i < added; ++i) lines.insert(lines.end(), {" Files", "C:\\FILES"});
  return CrLf(lines);
}

std::string FirstLines(int count, const std::string& count_line = "0") {
  std::vector<std::string> lines = SoundLines();
  lines.resize(static_cast<std::size_t>(count));
  if (count >= 21) lines[20] = count_line;
  return CrLf(lines);
}

struct LayoutCase {
  std::string label;
  std::string bytes;
  std::vector<CheckProblem> problems;
};

// GoogleTest prints a parameter through this operator; the label keeps control bytes and the whole
// file out of the test output.
std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
  return out << c.label;
}

const std::string kLineFeed =
    "a line feed without a carriage return: readers take it into the line";
const std::string kCtrlZ = "a Ctrl-Z before the end of the file: readers stop at it";
const std::string kOdd = "an entry without its path line: an odd number of lines follows line 21";
// Starts with a blank because the cases put it behind the quoted value, as in "one" is not an
// entry count.
const std::string kNotACount = " is not an entry count (1 to 5 digits, 0 to 32767)";

std::vector<LayoutCase> LayoutCases() {
  const std::string sound = CrLf(SoundLines());
  // An empty list means the variation is allowed: blanks around a value, small letters in the
  // format and the Y or N, leading zeros in a character code, a Ctrl-Z as the last byte. The
  // built-in entry is stricter, "vorntab" being a finding. Where a Ctrl-Z comes early, lines
  // behind it do not count: three lines are reported though a complete sound file follows. The NUL
  // case passes its length of 6, since the literal would otherwise end at the NUL. Bytes 82 and E9
  // are code page 437 and must appear in the message as UTF-8.
  return {
      {"sound", sound, {}},
      {"sound with a Ctrl-Z at its end", sound + "\x1A", {}},
      {"sound in other cases and blanks", WithLine(9, " ascii "), {}},
      {"a yes in small letters", WithLine(12, " y"), {}},
      {"a character code of three digits", WithLine(6, "012"), {}},
      {"fewer than 23 lines", FirstLines(21), {{0, "21 lines; a configuration has at least 23"}}},
      {"one line", "x", {{0, "1 line; a configuration has at least 23"}}},
      {"an odd number of lines after line 21", sound + " Files\r\n", {{24, kOdd}}},
      {"a count of letters", WithLine(21, "one"), {{21, "\"one\"" + kNotACount}}},
      {"a count of six digits", WithLine(21, "000001"), {{21, "\"000001\"" + kNotACount}}},
      {"a count past 32767", WithLine(21, "32768"), {{21, "\"32768\"" + kNotACount}}},
      {"a count of too many", WithLine(21, "5"), {{21, "line 21 says 5; 1 entry follows"}}},
      {"a count of too few", WithEntries(" 1 ", 1), {{21, "line 21 says 1; 2 entries follow"}}},
      {"a line feed alone", WithLine(3, "Te\nxt"), {{3, kLineFeed}}},
      {"line feeds only, reported once",
       std::string(30, '\n'),
       {{0, "1 line; a configuration has at least 23"}, {1, kLineFeed}}},
      {"a NUL byte", WithLine(2, std::string("Sys\0op", 6)), {{2, "a NUL byte: readers drop it"}}},
      {"a Ctrl-Z on a line of its own", sound + "\x1A" + "junk\r\n", {{24, kCtrlZ}}},
      {"a Ctrl-Z inside line 3",
       "BBS\r\nSysop\r\nTe\x1Axt\r\n" + sound,
       {{0, "3 lines; a configuration has at least 23"}, {3, kCtrlZ}}},
      {"line 4 not empty", WithLine(4, "x"), {{4, "line 4 is reserved and empty, not \"x\""}}},
      {"a character code of 0",
       WithLine(6, "0"),
       {{6, "\"0\" is not a character code from 1 to 255"}}},
      {"a character code of 256",
       WithLine(6, "256"),
       {{6, "\"256\" is not a character code from 1 to 255"}}},
      {"another format",
       WithLine(9, "Wildcat"),
       {{9, "\"Wildcat\" is not PcBoard, Spitfire or ASCii"}}},
      {"no Y or N on line 12", WithLine(12, "Yes"), {{12, "\"Yes\" is not Y or N"}}},
      {"nothing on line 18", WithLine(18, ""), {{18, "\"\" is not Y or N"}}},
      {"another title",
       WithLine(22, " Torvi"),
       {{22, "\" Torvi\" is not the built-in entry's title \" Torvi Software Design\""}}},
      {"another path",
       WithLine(23, "vorntab"),
       {{23, "\"vorntab\" is not the built-in entry's path \"VORNTAB\""}}},
      {"code page 437 shown in its host form",
       WithLine(9, "\x82t\xE9"),
       {{9, "\"\u00e9t\u0398\" is not PcBoard, Spitfire or ASCii"}}},
  };
}

class CheckedLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CheckedLayout, ReportsEachProblemAtItsLine) {
  const LayoutCase& c = GetParam();
  // The raw bytes go in beside the split lines because findings such as a lone line feed or a NUL
  // concern bytes that splitting may take away or absorb.
  std::vector<CheckProblem> problems = LayoutProblems(c.bytes, LinesOf(c.bytes).lines);
  // The order between lines is left open by this test, but the sort is stable, so several findings
  // at one line must come in the order the case lists them.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const CheckProblem& a, const CheckProblem& b) { return a.line < b.line; });
  EXPECT_EQ(problems, c.problems);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckedLayout, ::testing::ValuesIn(LayoutCases()));

TEST(CheckedValue, ALongValueIsCutInTheMiddle) {
  // Eighty characters: the first 30 and the last 30 stay around three dots, 63 characters between
  // the quotes. A short value is only quoted.
  const std::string value = std::string(40, 'a') + std::string(40, 'b');
  EXPECT_EQ(Quoted(value), "\"" + std::string(30, 'a') + "..." + std::string(30, 'b') + "\"");
  EXPECT_EQ(Quoted("short"), "\"short\"");
}

// --- Paths ------------------------------------------------------------------

struct PathCase {
  std::string label;
  std::string path_line;
  // The host directory is known only once the machine exists, so the test puts it in place of <C>,
  // at the first occurrence only.
  std::string problem;  // "" for none; <C> for drive C:'s host directory
};

std::ostream& operator<<(std::ostream& out, const PathCase& c) {
  return out << c.label;
}

class CheckedPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(CheckedPath, NamesADirectoryOnTheHost) {
  const PathCase& c = GetParam();
  TestMachine machine;
  // The configuration lies in C:\BBS, so FILES\D1 taken from the file's directory is this one,
  // while \FILES\D1 taken from the root of its drive is the next.
  machine.MakeDirectory("BBS/FILES/D1");
  machine.MakeDirectory("FILES/D1");
  machine.WriteFile("FILES/A.TXT", "x");
  std::vector<std::string> lines = SoundLines();
  lines[20] = "2";
  std::string path_line = c.path_line;
  if (const std::size_t at = path_line.find("<C>"); at != std::string::npos)
    path_line.replace(at, 3, machine.root.string());
  lines.insert(lines.end(), {" Files", path_line});
  machine.WriteFile("BBS/CATLOG.CFG", CrLf(lines));
  const ConfigurationCheck check =
      CheckConfiguration(machine.files, machine.dos, 1, "C:\\BBS\\CATLOG.CFG");
  EXPECT_EQ(check.read_error, 0);
  EXPECT_EQ(check.lines, 25u);
  EXPECT_EQ(check.entries, 2);
  std::string expected = c.problem;
  if (const std::size_t at = expected.find("<C>"); at != std::string::npos)
    expected.replace(at, 3, machine.root.string());
  if (expected.empty()) {
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(check.problems.empty()) << check.problems.front().message;
  } else {
    // An ASSERT, since the next line reads problems[0] and must not run when the list is empty.
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_EQ(check.problems[0], (CheckProblem{25, expected}));
  }
  // Holds for good and bad paths alike: the check closes whatever DOS handles it opens.
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedPath,
    ::testing::Values(
        PathCase{"a directory", "C:\\FILES\\D1", ""},
        PathCase{"filling blanks", "C:\\FILES\\D1                   ", ""},
        PathCase{"a trailing backslash", "C:\\FILES\\D1\\", ""},
        PathCase{"small letters", "c:\\files\\d1", ""},
        PathCase{"from the file's directory", "FILES\\D1", ""},
        PathCase{"from the file's drive", "\\FILES\\D1", ""},
        PathCase{"a host path", "<C>/FILES/D1", ""},
        PathCase{"a directory that is not there", "C:\\FILES\\GONE\\",
                 "C:\\FILES\\GONE\\ names nothing (host <C>/FILES/GONE)"},
        PathCase{"a directory below one that is not there", "C:\\NONE\\GONE",
                 "C:\\NONE\\GONE names nothing (host <C>/NONE/GONE)"},
        PathCase{"a file", "C:\\FILES\\A.TXT",
                 "C:\\FILES\\A.TXT names no directory (host <C>/FILES/A.TXT)"},
        PathCase{"a device", "C:\\FILES\\NUL", "C:\\FILES\\NUL names a device, no directory"},
        PathCase{"a drive that is not set", "Q:\\FILES",
                 "Q:\\FILES is on drive Q:, which is not set"},
        PathCase{"a drive without its disk", "A:\\FILES",
                 "A:\\FILES is on drive A:, which is not set"},
        PathCase{"blanks only", "      ", "the path line is empty: it names no directory"},
        PathCase{"a wildcard", "C:\\FI*ES", "\"C:\\FI*ES\" is no valid path"}));

// Refuses to open UNREAD.CFG as a host refuses a file its permissions do
// not let the user read (root reads every file, so no mode would do).
class ReadRefusingHost : public ForwardingHostFileSystem {
 public:
  ReadRefusingHost() : ForwardingHostFileSystem(dos::RealHostFileSystem()) {}
  int Open(const std::string& path, unsigned flags, std::uint32_t mode) override {
    // Failure is returned as a negative errno, not through errno itself. The slash in the pattern
    // makes it match the whole file name and not just its ending.
    if (path.ends_with("/UNREAD.CFG")) return -EACCES;
    return ForwardingHostFileSystem::Open(path, flags, mode);
  }
};

struct UnreadableCase {
  const char* label;
  const char* name;  // made in the drive's root as `kind` says
  enum Kind { Nothing, Directory, Fifo, File } kind;
  int error;
  const char* after_path;  // the stderr line after "kelvor: HOST PATH: "
};

std::ostream& operator<<(std::ostream& out, const UnreadableCase& c) {
  return out << c.label;
}

class UnreadableCheckedFile : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableCheckedFile, IsItsErrorWithHostPathReasonAndWhatToDo) {
  const UnreadableCase& c = GetParam();
  ReadRefusingHost host;
  TestMachine machine(host);
  switch (c.kind) {
    case UnreadableCase::Nothing:
      break;
    case UnreadableCase::Directory:
      machine.MakeDirectory(c.name);
      break;
    case UnreadableCase::Fifo:
      // Nothing ever writes to this FIFO, and an ordinary blocking open for reading waits for a
      // writer. A check that opened it that way would hang here rather than fail.
      ASSERT_EQ(::mkfifo(machine.HostPath(c.name).c_str(), 0600), 0);
      break;
    case UnreadableCase::File:
      // The contents are sound, so the refused open is the one reason left for an error.
      machine.WriteFile(c.name, CrLf(SoundLines()));
      break;
  }
  const ConfigurationCheck check = CheckConfiguration(machine.files, machine.dos, 1, c.name);
  EXPECT_EQ(check.read_error, c.error);
  EXPECT_EQ(check.read_failure,
            "kelvor: " + machine.HostPath(c.name).string() + ": " + c.after_path);
  // A file that could not be read gives its error alone, not layout findings as if it were empty.
  EXPECT_TRUE(check.problems.empty());
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

// The last three kinds share one error code, so only the text tells a directory, a FIFO and a
// refused file apart.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableCheckedFile,
    ::testing::Values(
        UnreadableCase{"missing", "MISSING.CFG", UnreadableCase::Nothing, error::kFileNotFound,
                       "not found (open for reading); check the path, and the drive settings "
                       "(KELVOR_DRIVE_<L>) that DOS paths go through"},
        UnreadableCase{"a directory", "DIR.CFG", UnreadableCase::Directory,
                       error::kPathFileAccessError,
                       "access refused (open for reading); it is a directory, not a file: name "
                       "a configuration file"},
        UnreadableCase{"a FIFO", "PIPE.CFG", UnreadableCase::Fifo, error::kPathFileAccessError,
                       "access refused (open for reading); it is a pipe, socket or device node, "
                       "not a file: name a configuration file"},
        UnreadableCase{"without read permission", "UNREAD.CFG", UnreadableCase::File,
                       error::kPathFileAccessError,
                       "access refused (open for reading); you may not read it: check its "
                       "permissions and owner (ls -l), and those of its directories"}),
    LabelledCaseName());

// Counts what a check must never do to the host: write, make or remove a
// name, lock, or tell other processes that it works on the file.
class CheckWatchingHost : public ForwardingHostFileSystem {
 public:
  CheckWatchingHost() : ForwardingHostFileSystem(dos::RealHostFileSystem()) {}
  int Open(const std::string& path, unsigned flags, std::uint32_t mode) override {
    // Opening for reading is the one kind of open a check may make. The attempt is counted before
    // it is forwarded, so one the host refuses counts as well.
    if ((flags & (dos::host_open::kWrite | dos::host_open::kCreate)) != 0) ++changes;
    return ForwardingHostFileSystem::Open(path, flags, mode);
  }
  std::int64_t Write(int fd, const void* buffer, std::size_t size) override {
    ++changes;
    return ForwardingHostFileSystem::Write(fd, buffer, size);
  }
  int Rename(const std::string& from, const std::string& to) override {
    ++changes;
    return ForwardingHostFileSystem::Rename(from, to);
  }
  int Remove(const std::string& path) override {
    ++changes;
    return ForwardingHostFileSystem::Remove(path);
  }
  int OpenUnnamed(const std::string& directory, std::uint32_t mode) override {
    // Counts although no name appears yet: an unnamed file is already something made on the host.
    ++changes;
    return ForwardingHostFileSystem::OpenUnnamed(directory, mode);
  }
  int TryLockExclusive(int fd) override {
    ++locks;
    return ForwardingHostFileSystem::TryLockExclusive(fd);
  }
  int HoldName(const std::string& name) override {
    ++marks;
    return ForwardingHostFileSystem::HoldName(name);
  }
  int changes = 0;
  int locks = 0;
  int marks = 0;
};

TEST(CheckedFile, NothingIsWrittenLockedOrMarked) {
  CheckWatchingHost host;
  TestMachine machine(host);
  machine.MakeDirectory("FILES");
  std::vector<std::string> lines = SoundLines();
  // The count says 9 where three entries follow, and C:\GONE does not exist: two findings, so the
  // check has gone through both the layout and the paths before the counters are read.
  lines[20] = "9";
  lines.insert(lines.end(), {" Files", "C:\\FILES", " Gone", "C:\\GONE"});
  machine.WriteFile("CATLOG.CFG", CrLf(lines));
  const ConfigurationCheck check = CheckConfiguration(machine.files, machine.dos, 1, "CATLOG.CFG");
  EXPECT_EQ(check.problems.size(), 2u);
  // The counters are not reset after the files are made, so these zeros also depend on
  // MakeDirectory and WriteFile not passing through the watched host.
  EXPECT_EQ(host.changes, 0);
  EXPECT_EQ(host.locks, 0);
  EXPECT_EQ(host.marks, 0);
}

}  // namespace
}  // namespace testing
}  // namespace kelvor
