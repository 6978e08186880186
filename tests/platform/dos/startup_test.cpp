// Drive settings at the start: the environment's variables, the settings
// file and its lines, the environment over the file, every mount checked and
// a bad one named and left out, and a gap in the letters that hides a drive.
#include "platform/dos/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/test_machine.h"

namespace kelvor::startup {
namespace {

using dos::Dos;
using dos::DriveSettings;
using dos::RealHostFileSystem;

// In the cases, "@" stands for a scratch directory that holds the
// directories bbs/ and home/lists/ and the file plain.txt; HOME is @/home.
struct DriveCase {
  const char* label;
  std::map<char, std::string> environment;
  const char* file_text;
  std::map<char, std::string> mounts;  // C: "/" is added when not here
  std::vector<std::string> warnings;
};

const DriveCase kDriveCases[] = {
    {"nothing set: C is the host root", {}, "", {}, {}},
    {"file mounts with comments and blanks",
     {},
     "# the board\n\n  c:  @/bbs  \r\nD: @/home/lists\n",
     {{'C', "@/bbs"}, {'D', "@/home/lists"}},
     {}},
    {"environment wins over the file",
     {{'C', "@/home/lists"}},
     "C: @/bbs\n",
     {{'C', "@/home/lists"}},
     {}},
    {"tilde is the home directory",
     {{'D', "~/lists"}},
     "E: ~\n",
     {{'D', "@/home/lists"}, {'E', "@/home"}},
     {}},
    {"missing directory is left out",
     {{'D', "/nonexistent"}},
     "",
     {},
     {"kelvor: drive D: /nonexistent: no such directory; not mounted"}},
    {"relative directory is left out",
     {{'D', "relative/dir"}},
     "",
     {},
     {"kelvor: drive D: relative/dir: not an absolute path; not mounted"}},
    {"a file is no directory",
     {},
     "F: @/plain.txt\n",
     {},
     {"kelvor: drive F: @/plain.txt: not a directory; not mounted"}},
    {"bad C leaves the host root",
     {{'C', "@/missing"}},
     "",
     {},
     {"kelvor: drive C: @/missing: no such directory; not mounted"}},
    {"lines of another form are named",
     {},
     "C: @/bbs\nmount D /x\n1: @/bbs\nE:\nF: # nothing but a comment\n",
     {{'C', "@/bbs"}},
     {"kelvor: @/drives:2: not a drive setting such as \"C: /srv/bbs\"; ignored",
      "kelvor: @/drives:3: not a drive setting such as \"C: /srv/bbs\"; ignored",
      "kelvor: @/drives:4: not a drive setting such as \"C: /srv/bbs\"; ignored",
      "kelvor: @/drives:5: not a drive setting such as \"C: /srv/bbs\"; ignored"}},
    {"a letter set twice is named and the later line wins",
     {},
     "C: @/bbs\nD: @/bbs\nc: @/home/lists\n",
     {{'C', "@/home/lists"}, {'D', "@/bbs"}},
     {"kelvor: @/drives:3: drive C: set again (first on line 1); this line wins"}},
    {"a comment after a blank ends the value, a # inside a name does not",
     {},
     "C: @/bbs   # the board\nD: @/board#2\t# the second\n",
     {{'C', "@/bbs"}, {'D', "@/board#2"}},
     {}},
    {"~user is not expanded",
     {{'D', "~nobody/lists"}},
     "",
     {},
     {"kelvor: drive D: ~nobody/lists: ~user is not expanded (only ~ and ~/ are); not mounted"}},
};

class DriveSettingsCheck : public ::testing::TestWithParam<DriveCase> {
 protected:
  // Runs once per case, so no case sees another's files. The directory board#2 is there for the
  // case with a # inside a name, since a mount whose directory is missing would be left out.
  DriveSettingsCheck() {
    std::filesystem::create_directories(root / "bbs");
    std::filesystem::create_directories(root / "board#2");
    std::filesystem::create_directories(root / "home" / "lists");
    // The unnamed stream closes at the end of the statement, so the file is complete on the host
    // before a check looks at it.
    std::ofstream(root / "plain.txt") << "x";
  }
  ~DriveSettingsCheck() override { std::filesystem::remove_all(root); }

  // Puts the scratch directory in place of each @: with /tmp/x as the root, "C: @/bbs" becomes "C:
  // /tmp/x/bbs". Text without the sign, such as /nonexistent, comes back as it was.
  std::string Placed(std::string text) const {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1))
      text.replace(at, 1, root.string());
    return text;
  }

  std::filesystem::path root = MakeTemporaryDirectory();
};

TEST_P(DriveSettingsCheck, KeepsGoodMountsAndNamesBadOnes) {
  const DriveCase& c = GetParam();
  DriveSources sources;
  for (const auto& [letter, directory] : c.environment)
    sources.environment[letter] = Placed(directory);
  sources.file_text = Placed(c.file_text);
  // No file of this name is written: the settings come in as text, and the name serves the
  // warnings, as in @/drives:3 for the third line.
  sources.file_name = Placed("@/drives");
  // Given here and not taken from the process's HOME, so ~/lists means @/home/lists whoever runs
  // the test.
  sources.home = Placed("@/home");

  const CheckedDrives checked = CheckDriveSettings(RealHostFileSystem(), sources);

  std::map<char, std::string> expected_mounts;
  for (const auto& [letter, directory] : c.mounts) expected_mounts[letter] = Placed(directory);
  // emplace leaves a C: that the case gave alone, so the host root is expected just where the case
  // names none, as when a bad C: is turned down.
  expected_mounts.emplace('C', "/");
  EXPECT_EQ(checked.settings.mounts, expected_mounts);
  std::vector<std::string> expected_warnings;
  for (const std::string& warning : c.warnings) expected_warnings.push_back(Placed(warning));
  EXPECT_EQ(checked.warnings, expected_warnings);
}

INSTANTIATE_TEST_SUITE_P(Cases, DriveSettingsCheck, ::testing::ValuesIn(kDriveCases),
                         LabelledCaseName());

TEST(DriveSettingsFile, ThatIsMissingIsNoWarning) {
  const std::filesystem::path root = MakeTemporaryDirectory();
  std::vector<std::string> warnings;
  EXPECT_EQ(ReadSettingsFile((root / "drives").string(), warnings), "");
  EXPECT_TRUE(warnings.empty());
  std::filesystem::remove_all(root);
}

TEST(DriveSettingsFile, IsReadWhole) {
  const std::filesystem::path root = MakeTemporaryDirectory();
  // The long middle line and the setting after it would show a read that stops at a buffer's end
  // or gives up on a line of 10,000 characters.
  const std::string text = "C: /srv/bbs\n" + std::string(10000, '#') + "\nD: /srv/other\n";
  std::ofstream(root / "drives", std::ios::binary) << text;
  std::vector<std::string> warnings;
  EXPECT_EQ(ReadSettingsFile((root / "drives").string(), warnings), text);
  EXPECT_TRUE(warnings.empty());
  std::filesystem::remove_all(root);
}

// A directory in the file's place cannot be read, even by root.
TEST(DriveSettingsFile, ThatCannotBeReadIsNamedWithTheReason) {
  const std::filesystem::path root = MakeTemporaryDirectory();
  // On Linux opening a directory for reading succeeds and the read then fails with EISDIR, whose
  // text the warning quotes.
  std::filesystem::create_directories(root / "drives");
  std::vector<std::string> warnings;
  EXPECT_EQ(ReadSettingsFile((root / "drives").string(), warnings), "");
  EXPECT_EQ(warnings, std::vector<std::string>{"kelvor: " + (root / "drives").string() +
                                               ": cannot be read (Is a directory); ignored"});
  std::filesystem::remove_all(root);
}

TEST(DriveSettingsEnvironment, GivesEveryLetterSetAndNoOther) {
  // A variable set outside would add a letter to the result, so the test stops here before it
  // changes the environment.
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    ASSERT_EQ(std::getenv((std::string("KELVOR_DRIVE_") + letter).c_str()), nullptr)
        << "the test runs without drive settings of its own";
  ::setenv("KELVOR_DRIVE_E", "/srv/e", 1);
  ::setenv("KELVOR_DRIVE_Z", "/srv/z", 1);
  ::setenv("KELVOR_DRIVE_D", "", 1);
  // Taken while the three are set; the empty D must be missing from the result, like a letter that
  // was not set at all.
  const std::map<char, std::string> mounts = MountsInEnvironment();
  // The environment belongs to the whole process: left set, these would trip the check above on a
  // repeated run.
  for (const char* letter : {"D", "E", "Z"})
    ::unsetenv((std::string("KELVOR_DRIVE_") + letter).c_str());
  EXPECT_EQ(mounts, (std::map<char, std::string>{{'E', "/srv/e"}, {'Z', "/srv/z"}}));
}

struct GapCase {
  const char* label;
  std::string letters;  // mounted besides C:
  const char* warning;  // "" for none
};

// The warning names the first missing letter and the mounted ones past it. With C, D, F and H that
// is E:, then F: and H: together; G: is missing too but not named.
const GapCase kGapCases[] = {
    {"consecutive letters", "D", ""},
    {"one hidden drive", "E", "kelvor: no drive D:, so the file chooser never offers E:"},
    {"two hidden drives", "DFH", "kelvor: no drive E:, so the file chooser never offers F: H:"},
};

class HiddenDrives : public ::testing::TestWithParam<GapCase> {};

TEST_P(HiddenDrives, AreNamedOnce) {
  const std::filesystem::path root = MakeTemporaryDirectory();
  DriveSettings settings;
  settings.mounts['C'] = root.string();
  for (const char letter : GetParam().letters) settings.mounts[letter] = root.string();
  // A working directory outside the mounts would be given D: and close the very gap under test.
  const Dos dos(RealHostFileSystem(), settings, root.string());  // starts inside C:
  const std::optional<std::string> warning = HiddenDrivesWarning(dos);
  // A missing warning turns into "", the form the rows use for none.
  EXPECT_EQ(warning.value_or(""), GetParam().warning);
  std::filesystem::remove_all(root);
}

TEST(HiddenDrivesAtStart, WorkingDirectoryOutsideEveryDriveFillsTheGap) {
  const std::filesystem::path root = MakeTemporaryDirectory();
  std::filesystem::create_directories(root / "c");
  std::filesystem::create_directories(root / "e");
  // A sibling of the two mounted directories, so neither drive holds it.
  std::filesystem::create_directories(root / "work");
  DriveSettings settings;
  settings.mounts['C'] = (root / "c").string();
  settings.mounts['E'] = (root / "e").string();
  // The working directory gets the first free letter, D:, so E: is offered.
  const Dos dos(RealHostFileSystem(), settings, (root / "work").string());
  EXPECT_FALSE(HiddenDrivesWarning(dos).has_value());
  std::filesystem::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, HiddenDrives, ::testing::ValuesIn(kGapCases), LabelledCaseName());

}  // namespace
}  // namespace kelvor::startup
