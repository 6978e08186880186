// DOS paths and host paths resolved on the host: each part exactly, in
// another case, or by its short name; new names kept as written; drives and
// their current directories.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/host_paths.h"
#include "support/test_machine.h"
#include "watched_host.h"

namespace kelvor::dos {
namespace {

class DosPaths : public ::testing::Test {
 protected:
  DosPaths() {
    machine.MakeDirectory("pcb/main");
    machine.WriteFile("pcb/main/CNAMES", "x");
    machine.WriteFile("My Notes.txt", "x");
    machine.WriteFile("my notebook.txt", "x");
    machine.WriteFile("readme", "x");
    machine.WriteFile("Catlog.cfg", "x");
    machine.MakeDirectory("long directory name");
    machine.WriteFile("long directory name/x.txt", "x");
    machine.MakeDirectory("Archives.old");
    std::filesystem::create_directories(other / "data");
    std::filesystem::create_directories(outside / "deep");
    std::ofstream(other / "data" / "f.txt") << "x";
  }
  ~DosPaths() override {
    std::filesystem::remove_all(other);
    std::filesystem::remove_all(outside);
  }

  // C: on the machine's root, E: on another directory.
  Dos MakeDos(const std::string& working) {
    DriveSettings drives;
    drives.mounts['C'] = machine.root.string();
    drives.mounts['E'] = other.string();
    return Dos(RealHostFileSystem(), drives, working);
  }

  TestMachine machine;
  std::filesystem::path other = MakeTemporaryDirectory();
  std::filesystem::path outside = MakeTemporaryDirectory();
};

struct PathCase {
  const char* name;
  EntryKind kind;
  const char* full_name;
  const char* host_relative;  // below the root of C:
};

TEST_F(DosPaths, ResolvesFromTheRoot) {
  Dos dos = MakeDos(machine.root.string());
  // clang-format off
  const PathCase cases[] = {
    {"C:\\PCB\\MAIN\\CNAMES", EntryKind::File, "C:\\PCB\\MAIN\\CNAMES", "pcb/main/CNAMES"},
    {"c:/pcb/main/cnames", EntryKind::File, "C:\\PCB\\MAIN\\CNAMES", "pcb/main/CNAMES"},
    {"C:\\pcb/MAIN\\cnames", EntryKind::File, "C:\\PCB\\MAIN\\CNAMES", "pcb/main/CNAMES"},
    {"\\PCB\\MAIN\\CNAMES", EntryKind::File, "C:\\PCB\\MAIN\\CNAMES", "pcb/main/CNAMES"},
    {"PCB\\MAIN\\CNAMES", EntryKind::File, "C:\\PCB\\MAIN\\CNAMES", "pcb/main/CNAMES"},
    {"C:PCB\\MAIN\\CNAMES", EntryKind::File, "C:\\PCB\\MAIN\\CNAMES", "pcb/main/CNAMES"},
    {"PCB\\.\\MAIN\\..\\MAIN\\CNAMES", EntryKind::File, "C:\\PCB\\MAIN\\CNAMES", "pcb/main/CNAMES"},
    {"catlog.cfg", EntryKind::File, "C:\\CATLOG.CFG", "Catlog.cfg"},
    {"CATLOG.CFG", EntryKind::File, "C:\\CATLOG.CFG", "Catlog.cfg"},
    {"My Notes.txt", EntryKind::File, "C:\\MYNOTE~1.TXT", "My Notes.txt"},
    {"MYNOTE~1.TXT", EntryKind::File, "C:\\MYNOTE~1.TXT", "My Notes.txt"},
    {"mynote~2.txt", EntryKind::File, "C:\\MYNOTE~2.TXT", "my notebook.txt"},
    {"LONGDI~1\\X.TXT", EntryKind::File, "C:\\LONGDI~1\\X.TXT", "long directory name/x.txt"},
    {"long directory name\\x.txt", EntryKind::File, "C:\\LONGDI~1\\X.TXT", "long directory name/x.txt"},
    {"README", EntryKind::File, "C:\\README", "readme"},
    {"README.", EntryKind::File, "C:\\README", "readme"},
    {"ARCHIVES.OLD", EntryKind::Directory, "C:\\ARCHIVES.OLD", "Archives.old"},
    {"ARCHIVES", EntryKind::Missing, "C:\\ARCHIVES", "ARCHIVES"},  // a name cut to 8 is another name
    {"New.Txt", EntryKind::Missing, "C:\\NEW.TXT", "New.Txt"},
    {"pcb\\New File.cfg", EntryKind::Missing, "C:\\PCB\\NEW FILE.CFG", "pcb/New File.cfg"},
    {"\\", EntryKind::Directory, "C:\\", ""},
    {"/", EntryKind::Directory, "C:\\", ""},
    {"C:", EntryKind::Directory, "C:\\", ""},
    {"PCB\\", EntryKind::Directory, "C:\\PCB", "pcb"},
  };
  // clang-format on
  for (const PathCase& c : cases) {
    const ResolvedName resolved = dos.Resolve(c.name);
    EXPECT_EQ(resolved.error, DosError::None) << c.name;
    EXPECT_EQ(resolved.kind, c.kind) << c.name;
    EXPECT_EQ(resolved.drive, 2) << c.name;
    EXPECT_EQ(resolved.full_name, c.full_name) << c.name;
    EXPECT_EQ(std::filesystem::path(resolved.host_path),
              *c.host_relative ? machine.root / c.host_relative : machine.root)
        << c.name;
  }
}

TEST_F(DosPaths, ResolvesFromTheCurrentDirectoryOfEachDrive) {
  Dos dos = MakeDos((machine.root / "pcb").string());
  EXPECT_EQ(dos.CurrentDrive(), 2);
  EXPECT_EQ(dos.CurrentDirectory(2), "PCB");
  EXPECT_EQ(dos.Resolve("MAIN\\CNAMES").full_name, "C:\\PCB\\MAIN\\CNAMES");
  EXPECT_EQ(dos.Resolve("C:MAIN\\CNAMES").full_name, "C:\\PCB\\MAIN\\CNAMES");
  EXPECT_EQ(dos.Resolve("..\\README").full_name, "C:\\README");
  EXPECT_EQ(dos.ChangeDirectory("MAIN"), DosError::None);
  EXPECT_EQ(dos.CurrentDirectory(2), "PCB\\MAIN");
  EXPECT_EQ(dos.Resolve("CNAMES").kind, EntryKind::File);
  // Another drive and its own current directory.
  EXPECT_EQ(dos.Resolve("E:\\DATA\\F.TXT").full_name, "E:\\DATA\\F.TXT");
  EXPECT_EQ(dos.Resolve("E:\\DATA\\F.TXT").kind, EntryKind::File);
  EXPECT_EQ(dos.ChangeDirectory("e:data"), DosError::None);
  EXPECT_EQ(dos.CurrentDrive(), 2);
  EXPECT_EQ(dos.CurrentDirectory(4), "DATA");
  EXPECT_EQ(dos.Resolve("E:F.TXT").host_path, (other / "data" / "f.txt").string());
  EXPECT_EQ(dos.CurrentDirectory(2), "PCB\\MAIN");
}

TEST_F(DosPaths, CurrentDirectoryDeeperThanDosAllows) {
  // Eight levels of eight characters: 71 characters below the root.
  std::string deep;
  for (int level = 0; level < 8; ++level) {
    if (!deep.empty()) deep += '/';
    deep.append(8, static_cast<char>('A' + level));
  }
  machine.MakeDirectory(deep);
  Dos dos = MakeDos(machine.root.string());
  const std::string seven_levels = deep.substr(0, deep.rfind('/'));
  std::string dos_path = "\\" + seven_levels;
  std::replace(dos_path.begin(), dos_path.end(), '/', '\\');
  EXPECT_EQ(dos.ChangeDirectory(dos_path), DosError::None);  // 62 characters
  EXPECT_EQ(dos.ChangeDirectory(std::string(8, 'H')), DosError::PathNotFound);
  EXPECT_EQ(dos.CurrentDirectory(2).size(), 62u);

  // Started that deep, the directory becomes a drive of its own.
  Dos started = MakeDos((machine.root / deep).string());
  EXPECT_EQ(started.CurrentDrive(), 3);
  EXPECT_EQ(started.CurrentDirectory(3), "");
  EXPECT_EQ(started.CurrentDirectory(2), "");
}

TEST_F(DosPaths, HostAbsolutePaths) {
  Dos dos = MakeDos(machine.root.string());
  // Inside a drive: the drive's own name for it.
  const ResolvedName inside = dos.Resolve((machine.root / "pcb/main/cnames").string());
  EXPECT_EQ(inside.error, DosError::None);
  EXPECT_EQ(inside.kind, EntryKind::File);
  EXPECT_EQ(inside.drive, 2);
  EXPECT_EQ(inside.full_name, "C:\\PCB\\MAIN\\CNAMES");
  EXPECT_EQ(dos.Resolve((other / "data").string()).full_name, "E:\\DATA");
  // Outside every drive: the host path itself.
  const ResolvedName beyond = dos.Resolve((outside / "deep" / "new.txt").string());
  EXPECT_EQ(beyond.error, DosError::None);
  EXPECT_EQ(beyond.kind, EntryKind::Missing);
  EXPECT_EQ(beyond.drive, -1);
  EXPECT_EQ(beyond.full_name, (outside / "deep" / "new.txt").string());
  // "/" followed by a name the host root lacks is the root of the current drive.
  EXPECT_EQ(dos.Resolve("/PCB/MAIN/CNAMES").full_name, "C:\\PCB\\MAIN\\CNAMES");
}

TEST_F(DosPaths, FailuresOnTheWay) {
  Dos dos = MakeDos(machine.root.string());
  struct Case {
    const char* name;
    DosError error;
  };
  const Case cases[] = {{"NODIR\\X.TXT", DosError::PathNotFound},
                        {"README\\X.TXT", DosError::PathNotFound},
                        {"PCB\\MAIN\\CNAMES\\X", DosError::PathNotFound},
                        {"..\\X", DosError::PathNotFound},
                        {"A*B.TXT", DosError::BadName},
                        {"PCB\\A?", DosError::BadName},
                        {"X<Y", DosError::BadName},
                        {"Q:\\X.TXT", DosError::InvalidDrive},
                        {"D:X", DosError::InvalidDrive},
                        {"A:\\X.TXT", DosError::DriveNotReady},
                        {"b:", DosError::DriveNotReady}};
  for (const Case& c : cases) EXPECT_EQ(dos.Resolve(c.name).error, c.error) << c.name;
  for (const Case& c : cases) EXPECT_NE(dos.ChangeDirectory(c.name), DosError::None) << c.name;
  EXPECT_EQ(dos.ChangeDirectory("README"), DosError::PathNotFound);
  EXPECT_EQ(dos.CurrentDirectory(2), "");
}

TEST_F(DosPaths, Devices) {
  Dos dos = MakeDos(machine.root.string());
  for (const char* name : {"NUL", "nul", "NUL.TXT", "PCB\\NUL", "C:\\PCB\\MAIN\\NUL.CFG"})
    EXPECT_EQ(dos.Resolve(name).kind, EntryKind::NulDevice) << name;
  for (const char* name :
       {"CON", "AUX", "PRN", "LPT1", "lpt2", "LPT3.X", "COM1", "COM2", "COM3", "com4"})
    EXPECT_EQ(dos.Resolve(name).kind, EntryKind::OtherDevice) << name;
  for (const char* name : {"NULL", "LPT4", "COM5", "CONFIG"})
    EXPECT_EQ(dos.Resolve(name).kind, EntryKind::Missing) << name;
  EXPECT_EQ(dos.Resolve("NODIR\\NUL").error, DosError::PathNotFound);
}

TEST_F(DosPaths, StartUpDriveAndDirectory) {
  {
    Dos dos = MakeDos((machine.root / "long directory name").string());
    EXPECT_EQ(dos.CurrentDrive(), 2);
    EXPECT_EQ(dos.CurrentDirectory(2), "LONGDI~1");
  }
  {
    Dos dos = MakeDos((other / "data").string());
    EXPECT_EQ(dos.CurrentDrive(), 4);
    EXPECT_EQ(dos.CurrentDirectory(4), "DATA");
    EXPECT_EQ(dos.CurrentDirectory(2), "");
  }
  {
    // Outside every mount: mounted on the first free letter from D:.
    Dos dos = MakeDos((outside / "deep").string());
    EXPECT_EQ(dos.CurrentDrive(), 3);
    EXPECT_EQ(dos.CurrentDirectory(3), "");
    EXPECT_EQ(dos.DriveRoot(3), (outside / "deep").string());
    EXPECT_EQ(dos.LastDriveCount(), 6);
  }
  {
    // Nested mounts: the deepest holds it.
    DriveSettings drives;
    drives.mounts['C'] = machine.root.string();
    drives.mounts['F'] = (machine.root / "pcb").string();
    Dos dos(RealHostFileSystem(), drives, (machine.root / "pcb" / "main").string());
    EXPECT_EQ(dos.CurrentDrive(), 5);
    EXPECT_EQ(dos.CurrentDirectory(5), "MAIN");
  }
}

TEST_F(DosPaths, TheHostRootAsDriveC) {
  DriveSettings drives;  // C: not set: the host root
  Dos dos(RealHostFileSystem(), drives, (machine.root / "pcb").string());
  EXPECT_EQ(dos.CurrentDrive(), 2);
  EXPECT_EQ(dos.DriveRoot(2), "/");
  const ResolvedName cnames = dos.Resolve("MAIN\\CNAMES");
  EXPECT_EQ(cnames.kind, EntryKind::File);
  EXPECT_EQ(cnames.host_path, (machine.root / "pcb/main/CNAMES").string());
  // Compared by host path: the DOS name holds the short alias of the test's
  // directory under /tmp, whose number moves while other tests come and go.
  EXPECT_EQ(dos.Resolve((machine.root / "pcb/main/cnames").string()).host_path, cnames.host_path);
  EXPECT_EQ(dos.Resolve("\\").host_path, "/");
}

TEST_F(DosPaths, DriveMap) {
  Dos dos = MakeDos(machine.root.string());
  const bool valid[] = {true, true, true, false, true, false};
  const bool disk[] = {false, false, true, false, true, false};
  for (int drive = 0; drive < 6; ++drive) {
    EXPECT_EQ(dos.DriveValid(drive), valid[drive]) << drive;
    EXPECT_EQ(dos.DriveHasDisk(drive), disk[drive]) << drive;
  }
  EXPECT_FALSE(dos.DriveValid(-1));
  EXPECT_FALSE(dos.DriveValid(26));
  EXPECT_EQ(dos.LastDriveCount(), 6);  // one past E:
  EXPECT_FALSE(dos.SelectDrive(3));
  EXPECT_EQ(dos.CurrentDrive(), 2);
  EXPECT_TRUE(dos.SelectDrive(4));
  EXPECT_EQ(dos.CurrentDrive(), 4);
  EXPECT_EQ(dos.Resolve("DATA\\F.TXT").kind, EntryKind::File);
  EXPECT_TRUE(dos.SelectDrive(0));  // an empty floppy drive can be selected...
  EXPECT_EQ(dos.ChangeDirectory("\\"), DosError::DriveNotReady);  // ...but not read
  EXPECT_EQ(dos.CurrentDirectory(0), "");

  DriveSettings few;
  few.mounts['C'] = machine.root.string();
  EXPECT_EQ(Dos(RealHostFileSystem(), few, machine.root.string()).LastDriveCount(), 5);
  few.mounts['Z'] = other.string();
  EXPECT_EQ(Dos(RealHostFileSystem(), few, machine.root.string()).LastDriveCount(), 27);
}

// The kept listings: a path costs its depth once its directories are known,
// and a change to a directory, the program's own or another's, shows at once.
class DosListings : public ::testing::Test {
 protected:
  DosListings() {
    machine.MakeDirectory("board/file areas/area one");
    for (int i = 0; i < 50; ++i)
      machine.WriteFile(
          "board/file areas/area one/longfilename_" + std::to_string(100 + i) + ".cfg", "x");
  }
  std::string Host(const char* relative) { return machine.HostPath(relative).string(); }

  kelvor::testing::WatchedHost host;
  TestMachine machine{host};
};

TEST_F(DosListings, APathOfKnownDirectoriesIsResolvedWithoutListingThem) {
  const char* path = "C:\\BOARD\\FILEAR~1\\AREAON~1\\LONGFI~7.CFG";
  const ResolvedName first = machine.dos.Resolve(path);
  ASSERT_EQ(first.kind, EntryKind::File);
  EXPECT_EQ(first.host_path, Host("board/file areas/area one/longfilename_106.cfg"));
  host.ResetCounts();
  for (int i = 0; i < 3; ++i) {
    const ResolvedName again = machine.dos.Resolve(path);
    EXPECT_EQ(again.host_path, first.host_path);
    EXPECT_EQ(again.full_name, first.full_name);
  }
  EXPECT_EQ(host.Count(kelvor::testing::WatchedHost::kListing), 0);
  EXPECT_EQ(machine.dos.ChangeDirectory("C:\\BOARD\\FILEAR~1\\AREAON~1"), DosError::None);
  EXPECT_EQ(machine.dos.CurrentDirectory(2), "BOARD\\FILEAR~1\\AREAON~1");
  EXPECT_EQ(host.Count(kelvor::testing::WatchedHost::kListing), 0);
}

TEST_F(DosListings, ANameAnotherProgramMadeShowsAtTheNextUse) {
  const std::string area = Host("board/file areas/area one");
  ASSERT_EQ(machine.dos.Resolve("C:\\BOARD\\FILEAR~1\\AREAON~1\\LONGFI~1.CFG").host_path,
            area + "/longfilename_100.cfg");
  // A new first name takes ~1 over; an unchanged directory is not listed again.
  machine.WriteFile("board/file areas/area one/longfilename_000.cfg", "x");
  host.Touch();
  const int listings = host.ListingsOf(area);
  EXPECT_EQ(machine.dos.Resolve("C:\\BOARD\\FILEAR~1\\AREAON~1\\LONGFI~1.CFG").host_path,
            area + "/longfilename_000.cfg");
  EXPECT_EQ(host.ListingsOf(area), listings + 1);
  // Renamed and removed behind the program's back: never the old entry.
  std::filesystem::rename(machine.HostPath("board/file areas/area one/longfilename_000.cfg"),
                          machine.HostPath("board/file areas/area one/zzz.cfg"));
  std::filesystem::remove(machine.HostPath("board/file areas/area one/longfilename_100.cfg"));
  host.Touch();
  EXPECT_EQ(machine.dos.Resolve("C:\\BOARD\\FILEAR~1\\AREAON~1\\LONGFI~1.CFG").host_path,
            area + "/longfilename_101.cfg");
  EXPECT_EQ(machine.dos.Resolve("C:\\BOARD\\FILEAR~1\\AREAON~1\\ZZZ.CFG").kind, EntryKind::File);
}

TEST_F(DosListings, TheProgramsOwnChangesDropTheListingAtOnce) {
  const std::string area = Host("board/file areas/area one");
  ASSERT_EQ(machine.dos.ChangeDirectory("C:\\BOARD\\FILEAR~1\\AREAON~1"), DosError::None);
  ASSERT_EQ(machine.dos.Resolve("LONGFI~1.CFG").host_path, area + "/longfilename_100.cfg");
  // No change of the directory's change time: only the program's own word.
  OpenedFile file;
  ASSERT_EQ(machine.dos.Open("longfilename_000.cfg", OpenIntent::WriteOrCreate, file),
            DosError::None);
  EXPECT_EQ(machine.dos.Close(file.handle), DosError::None);
  EXPECT_EQ(machine.dos.Resolve("LONGFI~1.CFG").host_path, area + "/longfilename_000.cfg");
  EXPECT_EQ(machine.dos.Delete("LONGFI~1.CFG"), DosError::None);
  EXPECT_EQ(machine.dos.Resolve("LONGFI~1.CFG").host_path, area + "/longfilename_100.cfg");
  ASSERT_EQ(machine.dos.OpenReplacement("newname.cfg", file), DosError::None);
  EXPECT_EQ(machine.dos.CommitReplacement(file.handle), DosError::None);
  EXPECT_EQ(machine.dos.Resolve("NEWNAME.CFG").kind, EntryKind::File);
  std::vector<DirectoryEntry> entries;
  ASSERT_EQ(machine.dos.FindMatching("NEWNAME.CFG", 0, entries), DosError::None);
  EXPECT_EQ(entries.size(), 1u);
}

TEST_F(DosListings, AKeptListingTheHostContradictsIsMadeAfresh) {
  // Changes another program made in the same tick as the last one leave the
  // change time as it was: the host's own answers still give them away.
  const std::string area = Host("board/file areas/area one");
  ASSERT_EQ(machine.dos.ChangeDirectory("C:\\BOARD\\FILEAR~1\\AREAON~1"), DosError::None);
  ASSERT_EQ(machine.dos.Resolve("LONGFI~1.CFG").host_path, area + "/longfilename_100.cfg");
  std::filesystem::remove(machine.HostPath("board/file areas/area one/longfilename_100.cfg"));
  EXPECT_EQ(machine.dos.Resolve("LONGFI~1.CFG").host_path, area + "/longfilename_101.cfg");
  machine.WriteFile("board/file areas/area one/longfilename_000.cfg", "x");
  EXPECT_EQ(machine.dos.Resolve("longfilename_000.cfg").full_name,
            "C:\\BOARD\\FILEAR~1\\AREAON~1\\LONGFI~1.CFG");
  EXPECT_EQ(machine.dos.Resolve("LONGFI~1.CFG").host_path, area + "/longfilename_000.cfg");
}

TEST_F(DosListings, ReplacingAFileKeepsTheListingOfItsDirectory) {
  const std::string area = Host("board/file areas/area one");
  ASSERT_EQ(machine.dos.ChangeDirectory("C:\\BOARD\\FILEAR~1\\AREAON~1"), DosError::None);
  ASSERT_EQ(machine.dos.Resolve("LONGFI~3.CFG").host_path, area + "/longfilename_102.cfg");
  int listings = 0;
  for (int i = 0; i < 4; ++i) {
    // The first replacement in a directory looks for leftovers once.
    if (i == 1) listings = host.ListingsOf(area);
    OpenedFile file;
    ASSERT_EQ(machine.dos.OpenReplacement("LONGFI~3.CFG", file), DosError::None);
    ASSERT_EQ(machine.dos.CommitReplacement(file.handle), DosError::None);
    EXPECT_EQ(machine.dos.Resolve("LONGFI~3.CFG").host_path, area + "/longfilename_102.cfg");
  }
  EXPECT_EQ(host.ListingsOf(area), listings);

  // A replacement in the same tick as the clock: what another program
  // changed in that tick would not show, so the next use lists it again.
  host.past_change = 1'000'000;
  OpenedFile file;
  ASSERT_EQ(machine.dos.OpenReplacement("LONGFI~3.CFG", file), DosError::None);
  ASSERT_EQ(machine.dos.CommitReplacement(file.handle), DosError::None);
  host.past_change = kelvor::testing::WatchedHost::kWellPast;
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(machine.dos.Resolve("LONGFI~3.CFG").host_path, area + "/longfilename_102.cfg");
  EXPECT_EQ(host.ListingsOf(area), listings + 1);
}

// Directories of `names` files each, below the board.
std::vector<std::string> MakeDirectories(TestMachine& machine, int count, int names) {
  std::vector<std::string> directories;
  for (int i = 0; i < count; ++i) {
    const std::string relative = "board/d" + std::to_string(i);
    machine.MakeDirectory(relative);
    for (int k = 0; k < names; ++k)
      machine.WriteFile(relative + "/some long name " + std::to_string(k) + ".txt", "");
    directories.push_back(machine.HostPath(relative).string());
  }
  return directories;
}

TEST_F(DosListings, SubdirectoriesFirstThenTheRestEachInByteOrder) {
  // Names that share long starts, run past the sort's key by a byte or
  // many, stop inside it, and hold bytes past 0x7F.
  std::vector<std::string> files;
  std::vector<std::string> subdirectories;
  std::mt19937 random(20261225);
  const std::string alphabet = "aB~. \xC3\xA9z";
  for (int i = 0; i < 600; ++i) {
    std::string name = i % 3 == 0 ? "longfilename_" : i % 3 == 1 ? "longfilename_x" : "";
    const std::size_t length = random() % 12;
    for (std::size_t k = 0; k < length; ++k) name += alphabet[random() % alphabet.size()];
    if (name.empty() || name == "." || name == "..") continue;
    std::vector<std::string>& kind = i % 7 == 0 ? subdirectories : files;
    if (std::find(files.begin(), files.end(), name) != files.end() ||
        std::find(subdirectories.begin(), subdirectories.end(), name) != subdirectories.end())
      continue;
    kind.push_back(name);
    if (&kind == &subdirectories) {
      machine.MakeDirectory("board/mixed/" + name);
    } else {
      machine.WriteFile("board/mixed/" + name, "");
    }
  }
  std::sort(files.begin(), files.end());
  std::sort(subdirectories.begin(), subdirectories.end());
  DirectoryListing listing;
  ASSERT_EQ(ListSorted(host, Host("board/mixed"), listing), 0);
  ASSERT_EQ(listing.size(), files.size() + subdirectories.size());
  EXPECT_EQ(listing.Subdirectories(), subdirectories.size());
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < listing.size(); ++i) listed.emplace_back(listing.Name(i));
  std::vector<std::string> expected = subdirectories;
  expected.insert(expected.end(), files.begin(), files.end());
  EXPECT_EQ(listed, expected);
  for (std::size_t i = 0; i < listing.size(); ++i) {
    EXPECT_EQ(listing.Find(listing.Name(i)), i);
    EXPECT_EQ(listing.Kind(i),
              i < subdirectories.size() ? HostListedKind::Directory : HostListedKind::Regular);
    // The short name leads back, unless another spelling has it as its own.
    const auto match = listing.Match(listing.ShortName(i));
    ASSERT_TRUE(match.has_value());
    if (*match != i) {
      EXPECT_EQ(InCapitals(listing.Name(*match)), listing.ShortName(i));
    }
  }
  EXPECT_FALSE(listing.Find("longfilename").has_value());
}

TEST_F(DosListings, ListingsAreKeptByTheirBytesAndTheOneUsedLongestAgoGoes) {
  const std::vector<std::string> directories = MakeDirectories(machine, 24, 40);
  std::shared_ptr<const DirectoryListing> listing;
  ListingCache probe;
  ASSERT_EQ(probe.Listing(host, directories[0], listing), 0);
  const std::size_t one = probe.KeptBytes();
  ASSERT_GT(one, 40u * 16);

  // Room for four: the first is used again and again, so it stays.
  ListingCache cache(one * 4 + one / 2);
  for (std::size_t i = 1; i < directories.size(); ++i) {
    ASSERT_EQ(cache.Listing(host, directories[i], listing), 0);
    ASSERT_EQ(cache.Listing(host, directories[0], listing), 0);
  }
  EXPECT_EQ(cache.KeptDirectories(), 4u);
  EXPECT_LE(cache.KeptBytes(), one * 4 + one / 2);
  for (std::size_t i = 1; i < directories.size(); ++i)
    EXPECT_EQ(host.ListingsOf(directories[i]), 1) << i;
  EXPECT_EQ(host.ListingsOf(directories[0]), 2);  // the probe's and the cache's
  // The last three are kept; the one before them went.
  const std::size_t last = directories.size() - 1;
  for (std::size_t i = last - 2; i <= last; ++i)
    ASSERT_EQ(cache.Listing(host, directories[i], listing), 0);
  ASSERT_EQ(cache.Listing(host, directories[last - 3], listing), 0);
  for (std::size_t i = last - 2; i <= last; ++i) EXPECT_EQ(host.ListingsOf(directories[i]), 1);
  EXPECT_EQ(host.ListingsOf(directories[last - 3]), 2);

  // Many small directories fit a large bound: no count of directories holds
  // them back.
  ListingCache roomy;
  for (const std::string& directory : directories)
    ASSERT_EQ(roomy.Listing(host, directory, listing), 0);
  EXPECT_EQ(roomy.KeptDirectories(), directories.size());
}

TEST_F(DosListings, AListingLargerThanTheBoundIsKeptAlone) {
  const std::vector<std::string> big = MakeDirectories(machine, 1, 400);
  machine.MakeDirectory("board/small");
  const std::string small = Host("board/small");
  std::shared_ptr<const DirectoryListing> listing;
  ListingCache cache(4096);
  ASSERT_EQ(cache.Listing(host, small, listing), 0);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(cache.Listing(host, big[0], listing), 0);
  EXPECT_EQ(listing->size(), 400u);
  EXPECT_EQ(host.ListingsOf(big[0]), 1);
  EXPECT_EQ(cache.KeptDirectories(), 1u);
  EXPECT_GT(cache.KeptBytes(), 4096u);
  // The small one went for it; used again, it puts the big one out.
  ASSERT_EQ(cache.Listing(host, small, listing), 0);
  EXPECT_EQ(host.ListingsOf(small), 2);
  ASSERT_EQ(cache.Listing(host, big[0], listing), 0);
  EXPECT_EQ(host.ListingsOf(big[0]), 2);
}

TEST_F(DosListings, AListingMadeJustAfterAChangeIsNotTrusted) {
  // A change in the same tick of the file system's clock would leave the
  // change time as it is: such a listing is made again at its next use.
  ListingCache cache;
  const std::string area = Host("board/file areas/area one");
  std::shared_ptr<const DirectoryListing> listing;
  host.past_change = 1'000'000;
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  EXPECT_EQ(host.ListingsOf(area), 2);
  host.past_change = 100'000'000;
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  EXPECT_EQ(host.ListingsOf(area), 3);
  EXPECT_EQ(listing->size(), 50u);

  // A clock that counts seconds: a second past its last change is too soon.
  host.whole_seconds = true;
  host.Touch();
  host.past_change = 1'000'000'000;
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  EXPECT_EQ(host.ListingsOf(area), 5);
  host.past_change = 2'500'000'000;
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  EXPECT_EQ(host.ListingsOf(area), 6);
}

}  // namespace
}  // namespace kelvor::dos
