// Host directories as they really are: changed by other programs while the
// chooser shows them, names that differ only in case, the longest names,
// bytes that are no text, and a directory that can be listed but not
// entered. The listing is what the rules give, or "Drive Error"; a chosen
// name always leads to the host file it was shown for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "chooser_fixture.h"
#include "platform/watched_host.h"

namespace kelvor::testing {
namespace {

using Lines = std::vector<std::string>;

// The host file a chosen name leads to, below C:.
std::filesystem::path HostFileOf(TestMachine& machine, const std::string& chosen) {
  const dos::ResolvedName resolved = machine.dos.Resolve(chosen);
  EXPECT_EQ(resolved.kind, dos::EntryKind::File) << chosen;
  return resolved.host_path;
}

TEST_F(ChooserTest, ADirectoryChangedWhileShownIsListedAfreshAtTheNextRefresh) {
  MakeDirectory("BBS");
  MakeFile("BBS/A.CFG");
  MakeFile("BBS/my file b.cfg");
  MakeFile("BBS/my file c.cfg");
  StartIn("BBS");
  RunUntilWaiting();
  EXPECT_EQ(GridColumn(0), (Lines{"A.CFG", "MYFILE~1.CFG", "MYFILE~2.CFG"}));

  // Another program adds one, removes one and renames one; ".." and back in.
  machine.WriteFile("BBS/D.CFG", "x");
  std::filesystem::remove(machine.HostPath("BBS/A.CFG"));
  std::filesystem::rename(machine.HostPath("BBS/my file b.cfg"), machine.HostPath("BBS/E.CFG"));
  Keys("\t\r\r");
  RunUntilWaiting();
  EXPECT_EQ(PathLine(), "C:\\BBS\\*.*");
  EXPECT_EQ(GridColumn(0), (Lines{"D.CFG", "E.CFG", "MYFILE~1.CFG"}));
  // The alias is the one the directory gives now: it leads to "my file c".
  Keys("<DD>\r");
  ASSERT_EQ(Run(), PickOutcome::Chosen);
  EXPECT_EQ(program.ConfigFileName, "C:\\BBS\\MYFILE~1.CFG");
  EXPECT_EQ(HostFileOf(machine, program.ConfigFileName), machine.HostPath("BBS/my file c.cfg"));
}

TEST_F(ChooserTest, ADirectoryRemovedWhileShownGivesDriveError) {
  MakeDirectory("BBS");
  MakeFile("BBS/A.CFG");
  MakeFile("R.CFG");
  RunUntilWaiting();
  EXPECT_EQ(DirectoryLines(), (Lines{"BBS", "[-A-]", "[-B-]", "[-C-]"}));
  std::filesystem::remove_all(machine.HostPath("BBS"));
  Keys("\t\r");
  RunUntilWaiting();
  EXPECT_EQ(Text(25, 34, 11), "Drive Error");
  EXPECT_EQ(PathLine(), "C:\\*.*");
  EXPECT_EQ(DirectoryLines(), (Lines{"[-A-]", "[-B-]", "[-C-]"}));
}

TEST_F(ChooserTest, NamesOfEveryKindAreShownByShortNamesThatLeadBackToThem) {
  struct Case {
    const char* label;
    std::string host_name;
    const char* shown;
  };
  const std::string longest = std::string(251, 'a') + ".cfg";
  const Case cases[] = {
      {"capitals", "README.CFG", "README.CFG"},
      {"mixed case", "ReadMe.cfg", "README~1.CFG"},
      {"small letters", "readme.cfg", "README~2.CFG"},
      {"255 bytes", longest, "AAAAAA~1.CFG"},
      {"invalid UTF-8", "\xFF\xFE.cfg", "_~1.CFG"},
      {"escape sequence", "\x1B[31mred.cfg", "31MRED~1.CFG"},
      {"control bytes", "tab\there\x01.cfg", "TABHER~1.CFG"},
  };
  MakeDirectory("NAMES");
  for (const Case& c : cases) machine.WriteFile("NAMES/" + c.host_name, c.label);
  StartIn("NAMES");
  RunUntilWaiting();
  Lines shown;
  for (const Case& c : cases) shown.push_back(c.shown);
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(GridColumn(0), shown);
  // Nothing but the short names reached the screen.
  for (int row = 9; row <= 20; ++row) {
    for (int column = 7; column <= 56; ++column) {
      const std::uint8_t byte = Character(row, column);
      EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << row << "," << column;
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(HostFileOf(machine, std::string("C:\\NAMES\\") + c.shown),
              machine.HostPath("NAMES/" + c.host_name));
  }
}

class NotEnterable : public ChooserTest {
 protected:
  NotEnterable() : ChooserTest(SharedHost()) { SharedHost().not_enterable = {"/SHUT"}; }
  ~NotEnterable() override { SharedHost().not_enterable.clear(); }
  static WatchedHost& SharedHost() {
    static WatchedHost host;
    return host;
  }
};

TEST_F(NotEnterable, ADirectoryThatCanBeListedButNotEnteredGivesDriveError) {
  MakeDirectory("SHUT");
  MakeFile("SHUT/INSIDE.CFG");
  MakeFile("R.CFG");
  RunUntilWaiting();
  EXPECT_EQ(DirectoryLines(), (Lines{"SHUT", "[-A-]", "[-B-]", "[-C-]"}));
  Keys("\t\r");
  RunUntilWaiting();
  EXPECT_EQ(Text(25, 34, 11), "Drive Error");
  EXPECT_EQ(PathLine(), "C:\\*.*");
  EXPECT_EQ(GridColumn(0), Lines{});
}

}  // namespace
}  // namespace kelvor::testing
