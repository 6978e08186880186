// The entry count of line 21 brought up to date.
#include "conference/config_rewrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <thread>

#include "conference_fixture.h"
#include "console/error.h"
#include "support/case_names.h"

namespace kelvor::testing {
namespace {

struct FileStamp {
  ino_t inode = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// A file that cannot be examined gives the zero stamp. Seconds and nanoseconds become one number,
// 2 s and 5 ns giving 2000000005, worked out in 64 bits.
FileStamp StampOf(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return {};
  return {status.st_ino,
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

struct CountCase {
  std::string stored;
  int entries;
  std::string written;
};

void PrintTo(const CountCase& c, std::ostream* out) {
  *out << "stored " << c.stored << ", " << c.entries << " entries";
}

class CountRewrite : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountRewrite, Line21HoldsTheCountAlone) {
  ConferenceMachine board;
  board.WriteConfig(ConfigLines(GetParam().stored, GetParam().entries));
  RewriteConfigFile(board.program);
  EXPECT_EQ(board.Config(), ConfigLines(GetParam().written, GetParam().entries));
  EXPECT_EQ(board.RootNames(), std::vector<std::string>{"CATLOG.CFG"}) << "no scratch file left";
}

// The stored text is judged by its value: 2.6 reads as 3, which is wrong for 2 entries, and abc
// does not pass for 1. Going from 1 to 10 or from 100 to 99 changes the length of the line and so
// moves the bytes behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountRewrite,
    ::testing::Values(CountCase{"1", 3, "3"}, CountCase{"5", 3, "3"}, CountCase{"1", 9, "9"},
                      CountCase{"1", 10, "10"}, CountCase{"1", 100, "100"},
                      CountCase{"100", 99, "99"}, CountCase{"-3", 1, "1"}, CountCase{"", 2, "2"},
                      CountCase{"abc", 1, "1"}, CountCase{" 7 ", 2, "2"}, CountCase{"2.6", 2, "2"}),
    [](const auto& param_info) {
      // GoogleTest wants distinct names without signs or blanks, so these are spelled out: " 7 "
      // becomes Blank7Blank and 2.6 becomes 2Point6.
      std::string stored;
      for (const char c : param_info.param.stored) {
        stored += c == '-' ? "Minus" : c == '.' ? "Point" : c == ' ' ? "Blank" : std::string(1, c);
      }
      return "Stored" + CaseName(stored.empty() ? "Nothing" : stored) + "With" +
             std::to_string(param_info.param.entries) + "Entries";
    });

TEST(CountRewrite, RightCountLeavesTheFileUntouched) {
  for (const std::string stored : {"1", " 3 ", "3", "&H3", "2.6"}) {
    ConferenceMachine board;
    // The other four texts all stand for 3, &H3 as hexadecimal and 2.6 by rounding, so none of
    // them may be normalised to a plain 3.
    const int entries = stored == "1" ? 1 : 3;
    board.WriteConfig(ConfigLines(stored, entries));
    const std::string before = board.machine.ReadFile("CATLOG.CFG");
    const FileStamp stamp = StampOf(board.machine.HostPath("CATLOG.CFG"));
    std::this_thread::yield();
    RewriteConfigFile(board.program);
    EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), before) << stored;
    EXPECT_EQ(StampOf(board.machine.HostPath("CATLOG.CFG")), stamp) << stored;
    EXPECT_EQ(board.RootNames(), std::vector<std::string>{"CATLOG.CFG"}) << stored;
  }
}

TEST(CountRewrite, WrongCountReplacesTheFile) {
  ConferenceMachine board;
  board.WriteConfig(ConfigLines("5", 3));
  const FileStamp stamp = StampOf(board.machine.HostPath("CATLOG.CFG"));
  RewriteConfigFile(board.program);
  EXPECT_NE(StampOf(board.machine.HostPath("CATLOG.CFG")).inode, stamp.inode);
  EXPECT_EQ(board.Config()[20], "3");
}

TEST(CountRewrite, EveryOtherLineKeptByteForByte) {
  ConferenceMachine board;
  std::vector<std::string> lines = ConfigLines("1", 2);
  lines[0] = "  leading and trailing blanks   ";
  lines[2] = "\xB3\xC4 code page 437 \xDB";
  lines[21] = " Torvi Software Design     ";
  lines.push_back(" \"quoted, with comma\"  ");
  lines.push_back("C:\\PATH\\    ");
  board.WriteConfig(lines);
  RewriteConfigFile(board.program);
  lines[20] = "3";
  EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), CrLf(lines));
}

TEST(CountRewrite, LastLineWithoutLineEndGetsOne) {
  ConferenceMachine board;
  std::string bytes = CrLf(ConfigLines("1", 2));
  // Removes the last CR LF. The stored 1 is wrong for 2 entries, which forces the rewrite that
  // supplies the line end.
  bytes.resize(bytes.size() - 2);
  board.machine.WriteFile("CATLOG.CFG", bytes);
  RewriteConfigFile(board.program);
  EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), CrLf(ConfigLines("2", 2)));
}

TEST(CountRewrite, PermissionBitsKept) {
  ConferenceMachine board;
  board.WriteConfig(ConfigLines("1", 2));
  // The wrong count forces a replacement, and a newly created file would get default bits, so
  // these must be carried over to it.
  std::filesystem::permissions(board.machine.HostPath("CATLOG.CFG"),
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_read);
  RewriteConfigFile(board.program);
  EXPECT_EQ(std::filesystem::status(board.machine.HostPath("CATLOG.CFG")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

struct BrokenCase {
  std::string name;
  std::string bytes;
  int error;
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
  *out << c.name;
}

class BrokenConfig : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenConfig, ErrorEndLeavesEveryLine) {
  ConferenceMachine board;
  board.machine.WriteFile("CATLOG.CFG", GetParam().bytes);
  EXPECT_EQ(ErrorOf([&] { RewriteConfigFile(board.program); }), GetParam().error);
  board.program.files.CloseAllFiles();
  EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), GetParam().bytes);
  EXPECT_EQ(board.RootNames(), std::vector<std::string>{"CATLOG.CFG"});
}

std::vector<std::string> WithExtraLine() {
  std::vector<std::string> lines = ConfigLines("1", 2);
  lines.push_back(" odd line");
  return lines;
}

// 40000 exceeds 32767, the top of the 16-bit integer range, so the count cannot be read at all.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenConfig,
                         ::testing::Values(BrokenCase{"OddLinesAfterLine21", CrLf(WithExtraLine()),
                                                      error::kInputPastEndOfFile},
                                           BrokenCase{"CountBeyondTheIntegerRange",
                                                      CrLf(ConfigLines("40000", 1)),
                                                      error::kOverflow}),
                         [](const auto& param_info) { return param_info.param.name; });

// A file that ends before its line 21 has no count and no entries: it is
// left as it is, and the operation ends normally.
TEST(CountRewrite, FileEndingBeforeLine21IsLeftAsItIs) {
  const std::string twenty = CrLf(std::vector<std::string>(20, "x"));
  // These run from an empty file up to 20 lines with and without the last line end. The last case
  // stops at Ctrl-Z after four lines; "after" is a separate literal because its a is a hex digit
  // and would join the escape.
  const std::string cases[] = {"", CrLf(std::vector<std::string>(5, "x")), twenty,
                               twenty.substr(0, twenty.size() - 2),
                               CrLf(std::vector<std::string>(4, "x")) + "\x1A" + "after\r\n"};
  for (const std::string& bytes : cases) {
    ConferenceMachine board;
    board.machine.WriteFile("CATLOG.CFG", bytes);
    const FileStamp stamp = StampOf(board.machine.HostPath("CATLOG.CFG"));
    EXPECT_EQ(ErrorOf([&] { RewriteConfigFile(board.program); }), 0) << bytes.size();
    EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), bytes) << bytes.size();
    EXPECT_EQ(StampOf(board.machine.HostPath("CATLOG.CFG")), stamp) << bytes.size();
    EXPECT_EQ(board.RootNames(), std::vector<std::string>{"CATLOG.CFG"}) << bytes.size();
    // Nothing is left open: the file can be opened for writing again.
    board.program.files.OpenFile(1, "CATLOG.CFG", FileMode::ForAppend);
    board.program.files.CloseFile(1);
  }
}

TEST(CountRewrite, MissingFileFails) {
  ConferenceMachine board;
  EXPECT_EQ(ErrorOf([&] { RewriteConfigFile(board.program); }), error::kFileNotFound);
  EXPECT_TRUE(board.RootNames().empty());
}

TEST(CountRewrite, ReadOnlyFileWithAWrongCountFailsUnchanged) {
  ConferenceMachine board;
  board.WriteConfig(ConfigLines("1", 2));
  const std::string before = board.machine.ReadFile("CATLOG.CFG");
  // On POSIX systems a file can be replaced when only its directory is writable, so the refusal
  // has to depend on the file's own mode. A right count would need no write and prove nothing.
  std::filesystem::permissions(board.machine.HostPath("CATLOG.CFG"),
                               std::filesystem::perms::owner_read);
  EXPECT_EQ(ErrorOf([&] { RewriteConfigFile(board.program); }), error::kPathFileAccessError);
  EXPECT_EQ(board.machine.ReadFile("CATLOG.CFG"), before);
}

// No blank or sign stands before the digits; 32767 is the largest 16-bit integer.
TEST(CountRewriteText, CountTextIsTheDigits) {
  EXPECT_EQ(CountText(0), "0");
  EXPECT_EQ(CountText(3), "3");
  EXPECT_EQ(CountText(12), "12");
  EXPECT_EQ(CountText(32767), "32767");
}

}  // namespace
}  // namespace kelvor::testing
