// What the disk may hold that a DOS disk never did: unreadable directories,
// a vanished mount, names that are not 8.3, dangling links, pipes, and more
// entries than the chooser's tables hold.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "chooser_fixture.h"
#include "console/error.h"
#include "refusing_host.h"

namespace kelvor::testing {
namespace {

using Lines = std::vector<std::string>;

RefusingHost& SharedRefusingHost() {
  static RefusingHost host;
  return host;
}

class UnreadableDirectory : public ChooserTest {
 protected:
  UnreadableDirectory() : ChooserTest(SharedRefusingHost()) {
    SharedRefusingHost().refused = {"LOCKED"};
  }
  ~UnreadableDirectory() override { SharedRefusingHost().refused.clear(); }
};

TEST_F(UnreadableDirectory, GivesDriveErrorAndTheOperatorCanMoveOn) {
  MakeFile("R.CFG");
  MakeDirectory("LOCKED");
  MakeDirectory("OPEN");
  MakeFile("OPEN/O.CFG");
  // LOCKED, OPEN, [-A-], [-B-], [-C-]: Enter on LOCKED.
  Keys("\t\r");
  RunUntilWaiting();
  EXPECT_EQ(Text(25, 34, 11), "Drive Error");
  EXPECT_EQ(PathLine(), "C:\\*.*");
  EXPECT_EQ(GridColumn(0), Lines{});
  EXPECT_EQ(DirectoryLines(), (Lines{"[-A-]", "[-B-]", "[-C-]"}));
  EXPECT_EQ(DirectoryBar(), 0);

  // [-C-] lists the root again; then OPEN can be entered and a file chosen.
  Keys("\t\r<DD>\r<D>\r\t\r");
  EXPECT_EQ(Run(), PickOutcome::Chosen);
  EXPECT_EQ(program.ConfigFileName, "C:\\OPEN\\O.CFG");
  EXPECT_EQ(CurrentDosPath(), "C:\\");
}

TEST_F(ChooserTest, VanishedMountGivesDriveErrorAndTheRestoreFailsAsAnError) {
  MakeFiles("BBS", 2);
  StartIn("BBS");
  std::filesystem::remove_all(machine.root);
  Keys("<D>");
  RunUntilWaiting();
  EXPECT_EQ(Text(25, 34, 11), "Drive Error");
  EXPECT_EQ(GridColumn(0), Lines{});
  EXPECT_EQ(DirectoryLines(), (Lines{"[-A-]", "[-B-]", "[-C-]"}));
  EXPECT_EQ(DirectoryBar(), 1);

  // Putting back a directory that is gone is an error like any other
  // unguarded change of directory: the error report ends the program.
  Keys("\x1b");
  try {
    PickConfigFile(program);
    ADD_FAILURE() << "the restore succeeded";
  } catch (const ProgramError& error) {
    EXPECT_EQ(error.Number(), error::kPathNotFound);
  }
}

TEST_F(ChooserTest, NamesThatAreNot83AreShownByTheirAliasAndChosenCorrectly) {
  MakeFile("catlog.cfg");
  MakeFile("my notes.cfg");
  MakeDirectory("my long directory");
  MakeFile("my long directory/inner file.cfg");
  Keys("\t\r");
  RunUntilWaiting();
  EXPECT_EQ(PathLine(), "C:\\MYLONG~1\\*.*");
  EXPECT_EQ(GridColumn(0), Lines{"INNERF~1.CFG"});

  Keys("<D>");
  RunUntilWaiting();
  EXPECT_EQ(GridColumn(0), (Lines{"CATLOG.CFG", "MYNOTE~1.CFG"}));
  EXPECT_EQ(NameField(), "MYNOTE~1.CFG");
  EXPECT_EQ(DirectoryLines(), (Lines{"MYLONG~1", "[-A-]", "[-B-]", "[-C-]"}));

  Keys("<D>\r");
  EXPECT_EQ(Run(), PickOutcome::Chosen);
  EXPECT_EQ(program.ConfigFileName, "C:\\MYNOTE~1.CFG");
  const dos::ResolvedName resolved = machine.dos.Resolve(program.ConfigFileName);
  EXPECT_EQ(resolved.kind, dos::EntryKind::File);
  EXPECT_EQ(std::filesystem::path(resolved.host_path), machine.HostPath("my notes.cfg"));
}

TEST_F(ChooserTest, SubdirectoryWithAnExtensionIsListedWholeAndEntered) {
  MakeDirectory("BBS/ARCHIVES.OLD");
  MakeFile("BBS/ARCHIVES.OLD/OLD.CFG");
  MakeDirectory("BBS/files.old");
  MakeDirectory("BBS/v1.2");
  MakeDirectory("BBS/my archive.2024");
  MakeDirectory("BBS/LISTS");
  MakeFile("BBS/B.CFG");
  StartIn("BBS");
  Keys("\t");
  RunUntilWaiting();
  EXPECT_EQ(DirectoryLines(), (Lines{"..", "ARCHIVES.OLD", "FILES.OLD", "LISTS", "MYARCH~1.202",
                                     "V1.2", "[-A-]", "[-B-]", "[-C-]"}));

  Keys("\t<D>\r");
  RunUntilWaiting();
  EXPECT_EQ(Trimmed(25, 1, 80), "");
  EXPECT_EQ(PathLine(), "C:\\BBS\\ARCHIVES.OLD\\*.*");
  EXPECT_EQ(GridColumn(0), Lines{"OLD.CFG"});
  EXPECT_EQ(DirectoryLines(), (Lines{"..", "[-A-]", "[-B-]", "[-C-]"}));

  // In and back out: the longer names are written over the shorter list.
  Keys("\t<D>\r\r");
  RunUntilWaiting();
  EXPECT_EQ(PathLine(), "C:\\BBS\\*.*");
  EXPECT_EQ(DirectoryLines(), (Lines{"..", "ARCHIVES.OLD", "FILES.OLD", "LISTS", "MYARCH~1.202",
                                     "V1.2", "[-A-]", "[-B-]", "[-C-]"}));
  Keys("\t<D>\r\t\r");
  EXPECT_EQ(Run(), PickOutcome::Chosen);
  EXPECT_EQ(program.ConfigFileName, "C:\\BBS\\ARCHIVES.OLD\\OLD.CFG");
}

TEST_F(UnreadableDirectory, DriveErrorStaysAfterALaterChangeOfDirectory) {
  MakeDirectory("OPEN/LOCKED");
  StartIn("OPEN");
  // "..", LOCKED and the drives; no files, so the list has the focus.
  Keys("<D>\r");
  RunUntilWaiting();
  EXPECT_EQ(Text(25, 34, 11), "Drive Error");
  EXPECT_EQ(DirectoryLines(), (Lines{"..", "[-A-]", "[-B-]", "[-C-]"}));
  Keys("\r");
  RunUntilWaiting();
  EXPECT_EQ(PathLine(), "C:\\*.*");
  EXPECT_EQ(Text(25, 34, 11), "Drive Error");
}

TEST_F(ChooserTest, DanglingLinksPipesAndHiddenEntriesAreNeverListed) {
  MakeFile("REAL.CFG");
  MakeFile(".HIDDEN.CFG");
  MakeDirectory(".HIDDEN");
  std::filesystem::create_symlink(machine.HostPath("NOWHERE"), machine.HostPath("GHOST.CFG"));
  std::filesystem::create_directory_symlink(machine.HostPath("NODIR"),
                                            machine.HostPath("GHOSTDIR"));
  ASSERT_EQ(::mkfifo(machine.HostPath("PIPE.CFG").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(machine.HostPath("PIPEDIR").c_str(), 0600), 0);
  RunUntilWaiting();
  EXPECT_EQ(GridColumn(0), Lines{"REAL.CFG"});
  EXPECT_EQ(DirectoryLines(), (Lines{"[-A-]", "[-B-]", "[-C-]"}));
}

TEST_F(ChooserTest, ThousandsOfFilesShowTheFirstThatFitInScanOrder) {
  for (int i = 1; i <= 5000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.CFG", i);
    MakeFile(name);
  }
  Keys("<E>");
  RunUntilWaiting();
  // 401 files: the last in grid column 33, row 4.
  EXPECT_EQ(GridColumn(0),
            (Lines{"F0397.CFG", "F0398.CFG", "F0399.CFG", "F0400.CFG", "F0401.CFG"}));
  EXPECT_EQ(FileBar(), (GridPosition{0, 4}));
  EXPECT_EQ(FileThumbColumn(), 56);
  EXPECT_EQ(Trimmed(25, 1, 80), "Only the first 401 entries are listed");
  EXPECT_EQ(Attribute(25, 23), 0x8F);  // blinking bright white, as "Drive Error"
  Keys("<ER>");
  RunUntilWaiting();
  EXPECT_EQ(FileBar(), (GridPosition{0, 4}));
}

TEST_F(ChooserTest, HundredsOfSubdirectoriesAreAllListedWithTheDrives) {
  for (int i = 0; i < 150; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "D%03d", i);
    MakeDirectory(name);
  }
  for (int i = 1; i <= 600; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%d.CFG", 1000 + i);
    MakeFile(name);
  }
  // The scan takes 150 directories, then files up to 401 entries; the list
  // holds every directory and the three drives.
  Keys("<E>");
  RunUntilWaiting();
  EXPECT_EQ(FirstOf(GridColumn(0)), "F1241.CFG");
  EXPECT_EQ(NameField(), "F1251.CFG");
  Keys("\t<E>");
  RunUntilWaiting();
  EXPECT_EQ(DirectoryLines(), Lines{"[-C-]"});
  EXPECT_EQ(DirectoryThumbRow(), 21);
  Keys("\t<EU>");
  RunUntilWaiting();
  EXPECT_EQ(DirectoryLines(), (Lines{"[-B-]", "[-C-]"}));
  Keys("\t<EUUUU>");
  RunUntilWaiting();
  EXPECT_EQ(FirstOf(DirectoryLines()), "D148");
  EXPECT_EQ(Trimmed(25, 1, 80), "Only the first 401 entries are listed");
}

TEST_F(ChooserTest, AScanCutByItsFilesHoldsEverySubdirectoryFirst) {
  // The subdirectories sort after the files by name; the scan still takes
  // all 120 of them, then the first 281 files.
  for (int i = 1; i <= 450; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "long file name number %03d.cfg", i);
    MakeFile(name);
  }
  for (int i = 1; i <= 120; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "zz area %03d", i);
    MakeDirectory(name);
  }
  Keys("<E>");
  RunUntilWaiting();
  EXPECT_EQ(NameField(), "LONG~281.CFG");
  EXPECT_EQ(Trimmed(25, 1, 80), "Only the first 401 entries are listed");
  Keys("\t<EUUU>");
  RunUntilWaiting();
  EXPECT_EQ(DirectoryLines(), (Lines{"ZZAR~120", "[-A-]", "[-B-]", "[-C-]"}));
  Keys("\t<EUUU>\r");
  RunUntilWaiting();
  EXPECT_EQ(PathLine(), "C:\\ZZAR~120\\*.*");
}

TEST_F(ChooserTest, CapacityNotesSayWhatWasLeftOutAndGoWithAWholeListing) {
  struct Case {
    int directories;
    int files;
    const char* note;
  };
  // Below the root the list holds "..", three drives and 397 subdirectories.
  const Case cases[] = {{0, 401, ""},
                        {0, 402, "Only the first 401 entries are listed"},
                        {397, 0, ""},
                        {398, 0, "Only the first 401 directory entries are listed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.directories) + " directories, " + std::to_string(c.files) +
                 " files");
    const std::string big = "BIG" + std::to_string(c.directories) + "_" + std::to_string(c.files);
    MakeDirectory(big);
    for (int i = 0; i < c.directories; ++i) MakeDirectory(big + "/D" + std::to_string(100 + i));
    for (int i = 0; i < c.files; ++i) MakeFile(big + "/F" + std::to_string(1000 + i) + ".CFG");
    StartIn(big);
    RunUntilWaiting();
    EXPECT_EQ(Trimmed(25, 1, 80), c.note);
    // ".." to the root: a whole listing takes the note away.
    Keys(c.files > 0 ? "\t\r" : "\r");
    RunUntilWaiting();
    EXPECT_EQ(PathLine(), "C:\\*.*");
    EXPECT_EQ(Trimmed(25, 1, 80), "");
  }
}

}  // namespace
}  // namespace kelvor::testing
