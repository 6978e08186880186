// Find-first listings: subdirectories first, then the other entries, each in
// sorted host-name order, with short names,
// attributes, sizes and stamps; "." and ".." outside the root; the attribute
// mask; failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/interrupt_services.h"
#include "support/faulty_host_file_system.h"
#include "support/test_machine.h"
#include "watched_host.h"

namespace kelvor::dos {
namespace {

// Keeps the order of the entries, so a comparison with a literal list checks the sequence as well
// as the names, and fails on an extra or a missing entry.
std::vector<std::string> ShortNames(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) names.push_back(entry.short_name);
  return names;
}

// The pointer reaches into the caller's vector and is good only until that vector is refilled. The
// comparison is exact, so names must be given in capitals; an absent name gives null.
const DirectoryEntry* Named(const std::vector<DirectoryEntry>& entries, const std::string& name) {
  for (const DirectoryEntry& entry : entries) {
    if (entry.short_name == name) return &entry;
  }
  return nullptr;
}

class DosFind : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so this tree is laid out again every time and a
  // test may add to it freely.
  DosFind() {
    machine.WriteFile("catlog.cfg", "0123456789");
    machine.WriteFile("README", "");
    machine.WriteFile("My Notes.txt", "x");
    machine.WriteFile(".hidden", "x");
    machine.WriteFile("locked.cfg", "x");
    // The content has to be written before this, as only the owner's read bit is left. The listing
    // shows it as 0x01 on top of 0x20.
    std::filesystem::permissions(machine.HostPath("locked.cfg"),
                                 std::filesystem::perms::owner_read);
    machine.MakeDirectory("bbs/lists");
    machine.MakeDirectory(".git");
    // The target is never made, so following the link fails. The entry must still be listed, as a
    // system entry, and not be dropped.
    std::filesystem::create_symlink(machine.HostPath("nowhere"), machine.HostPath("dangling"));
    std::filesystem::create_symlink(machine.HostPath("bbs"), machine.HostPath("linkdir"));
    ::mkfifo(machine.HostPath("pipe").c_str(), 0600);
  }
  TestMachine machine;
};

TEST_F(DosFind, SubdirectoriesFirstThenTheRestEachInSortedHostNameOrder) {
  std::vector<DirectoryEntry> entries;
  // 0x16 is 0x10 + 0x04 + 0x02: directories, system and hidden entries are let in beside the
  // ordinary files, so all ten entries of the fixture show.
  ASSERT_EQ(machine.dos.FindMatching("C:\\*.*", 0x16, entries), DosError::None);
  // ".git" < "bbs"; ".hidden" < "My Notes.txt" < "README" < "catlog.cfg" < ...
  // A link to a directory is known for one only when it is handed out: it
  // comes with the files.
  EXPECT_EQ(ShortNames(entries),
            (std::vector<std::string>{"GIT~1", "BBS", "HIDDEN~1", "MYNOTE~1.TXT", "README",
                                      "CATLOG.CFG", "DANGLING", "LINKDIR", "LOCKED.CFG", "PIPE"}));
  struct Attributes {
    const char* name;
    std::uint8_t attributes;
  };
  // The values are sums of DOS attribute bits: 0x12 is directory and hidden, from the leading dot;
  // 0x22 is archive and hidden; 0x21 is archive and read-only. The broken link and the pipe are
  // system entries without the archive bit.
  const Attributes expected[] = {{"GIT~1", 0x12},    {"HIDDEN~1", 0x22}, {"MYNOTE~1.TXT", 0x20},
                                 {"README", 0x20},   {"BBS", 0x10},      {"CATLOG.CFG", 0x20},
                                 {"DANGLING", 0x04}, {"LINKDIR", 0x10},  {"LOCKED.CFG", 0x21},
                                 {"PIPE", 0x04}};
  for (const Attributes& e : expected) {
    const DirectoryEntry* entry = Named(entries, e.name);
    // Stops the test here, before the next line would read through a null pointer.
    ASSERT_NE(entry, nullptr) << e.name;
    EXPECT_EQ(entry->attributes, e.attributes) << e.name;
  }
  // Needs no null check of its own: the loop above has already asserted that this name is there.
  const DirectoryEntry* catlog = Named(entries, "CATLOG.CFG");
  EXPECT_EQ(catlog->size, 10u);
  EXPECT_EQ(catlog->host_name, "catlog.cfg");
  EXPECT_EQ(catlog->full_name, "C:\\CATLOG.CFG");
  // The shift drops five day bits and four month bits and leaves the years since 1980, so the year
  // count must be at least 40.
  EXPECT_GE(catlog->date >> 9, 2020 - 1980);  // written just now
}

TEST_F(DosFind, TheChoosersMaskLeavesOutHiddenAndSystemEntries) {
  std::vector<DirectoryEntry> entries;
  // An entry is left out when it has a hidden, system or directory bit that the mask lacks: ".git"
  // has 0x12, so 0x10 alone does not let it in. The read-only bit does not filter, so LOCKED.CFG
  // stays.
  ASSERT_EQ(machine.dos.FindMatching("*.*", 0x10, entries), DosError::None);
  EXPECT_EQ(ShortNames(entries), (std::vector<std::string>{"BBS", "MYNOTE~1.TXT", "README",
                                                           "CATLOG.CFG", "LINKDIR", "LOCKED.CFG"}));
  // The vector still holds the previous result, so this also shows that a find replaces the
  // contents instead of adding to them. LINKDIR goes with BBS: a link is filtered by what it leads
  // to.
  ASSERT_EQ(machine.dos.FindMatching("*.*", 0x00, entries), DosError::None);
  EXPECT_EQ(ShortNames(entries),
            (std::vector<std::string>{"MYNOTE~1.TXT", "README", "CATLOG.CFG", "LOCKED.CFG"}));
}

TEST_F(DosFind, DotEntriesOpenASubdirectory) {
  // Gives the subdirectory a file beside "lists", so that LISTS has to come before A.TXT against
  // the plain order of names.
  machine.WriteFile("bbs/a.txt", "x");
  std::vector<DirectoryEntry> entries;
  ASSERT_EQ(machine.dos.FindMatching("C:\\BBS\\*.*", 0x10, entries), DosError::None);
  EXPECT_EQ(ShortNames(entries), (std::vector<std::string>{".", "..", "LISTS", "A.TXT"}));
  EXPECT_EQ(entries[0].attributes, 0x10);
  EXPECT_EQ(entries[1].attributes, 0x10);
  EXPECT_EQ(entries[2].full_name, "C:\\BBS\\LISTS");
  // Without the directory bit, or for a pattern that they do not match, no dots.
  ASSERT_EQ(machine.dos.FindMatching("C:\\BBS\\*.*", 0x00, entries), DosError::None);
  EXPECT_EQ(ShortNames(entries), std::vector<std::string>{"A.TXT"});
  ASSERT_EQ(machine.dos.FindMatching("C:\\BBS\\*.TXT", 0x10, entries), DosError::None);
  EXPECT_EQ(ShortNames(entries), std::vector<std::string>{"A.TXT"});
  // An empty subdirectory still has its dots.
  ASSERT_EQ(machine.dos.FindMatching("C:\\BBS\\LISTS\\*.*", 0x10, entries), DosError::None);
  EXPECT_EQ(ShortNames(entries), (std::vector<std::string>{".", ".."}));
}

TEST_F(DosFind, PatternsAndFailures) {
  std::vector<DirectoryEntry> entries;
  ASSERT_EQ(machine.dos.FindMatching("*.CFG", 0x10, entries), DosError::None);
  EXPECT_EQ(ShortNames(entries), (std::vector<std::string>{"CATLOG.CFG", "LOCKED.CFG"}));
  // A drive letter without a backslash starts at that drive's current directory, and a short name
  // without wildcards finds its one file.
  ASSERT_EQ(machine.dos.FindMatching("C:MYNOTE~1.TXT", 0x10, entries), DosError::None);
  EXPECT_EQ(ShortNames(entries), std::vector<std::string>{"MYNOTE~1.TXT"});
  // Nothing follows the slash, so there is no name to match: the directory is found, but no entry
  // is.
  ASSERT_EQ(machine.dos.FindMatching("bbs/", 0x10, entries), DosError::NoMoreFiles);
  EXPECT_EQ(machine.dos.FindMatching("*.XYZ", 0x10, entries), DosError::NoMoreFiles);
  // The vector held MYNOTE~1.TXT before the failing calls, so a failed find must leave it empty
  // and not with old entries.
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(machine.dos.FindMatching("NODIR\\*.*", 0x10, entries), DosError::PathNotFound);
  EXPECT_EQ(machine.dos.FindMatching("README\\*.*", 0x10, entries), DosError::PathNotFound);
  EXPECT_EQ(machine.dos.FindMatching("A<\\*.*", 0x10, entries), DosError::BadName);
  EXPECT_EQ(machine.dos.FindMatching("Q:\\*.*", 0x10, entries), DosError::InvalidDrive);
  EXPECT_EQ(machine.dos.FindMatching("A:\\*.*", 0x10, entries), DosError::DriveNotReady);
}

TEST(DosFindReadOnlyPlace, OneWriteCheckMarksEveryFileOfAReadOnlyMount) {
  FaultyHostFileSystem host(RealHostFileSystem());
  TestMachine machine(host);
  for (int i = 0; i < 5; ++i) machine.WriteFile("file" + std::to_string(i) + ".cfg", "x");
  // EROFS speaks for the whole mount and not for one file, which is why one refusal can settle the
  // read-only bit of all five.
  host.Fail(HostCall::CanWrite, EROFS);
  std::vector<DirectoryEntry> entries;
  ASSERT_EQ(machine.dos.FindMatching("C:\\*.CFG", 0, entries), DosError::None);
  // Without this the loop below would pass on an empty list.
  ASSERT_EQ(entries.size(), 5u);
  for (const DirectoryEntry& entry : entries) EXPECT_EQ(entry.attributes, 0x21) << entry.short_name;
  EXPECT_EQ(host.Failures(), 1);
  host.Heal();
  // The bit must be gone at the next find: the refusal counts for one find and is not remembered
  // for the mount.
  ASSERT_EQ(machine.dos.FindMatching("C:\\*.CFG", 0, entries), DosError::None);
  for (const DirectoryEntry& entry : entries) EXPECT_EQ(entry.attributes, 0x20) << entry.short_name;
}

TEST(DosFindEmpty, AnEmptyRootHasNothing) {
  TestMachine machine;
  std::vector<DirectoryEntry> entries;
  // The root has no dot entries to hand out, so finding nothing is an error here, while an empty
  // subdirectory succeeds with its two dots.
  EXPECT_EQ(machine.dos.FindMatching("C:\\*.*", 0x10, entries), DosError::NoMoreFiles);
  EXPECT_TRUE(entries.empty());
}

TEST(DosFindCost, OnlyTheEntriesHandedOutAreLookedAt) {
  kelvor::testing::WatchedHost host;
  TestMachine machine(host);
  machine.MakeDirectory("big");
  // With a thousand files, a look at each entry would show in the counts below as a thousand and
  // not as one or three.
  for (int i = 0; i < 1000; ++i) machine.WriteFile("big/file " + std::to_string(i) + ".cfg", "x");
  machine.MakeDirectory("big/sub dir");
  std::filesystem::create_symlink(machine.HostPath("big/sub dir"), machine.HostPath("big/alink"));
  DosInterrupts interrupts(machine.dos);
  host.ResetCounts();

  // Entering lists nothing: one check that it can be entered.
  ASSERT_EQ(machine.dos.ChangeDirectory("C:\\BIG"), DosError::None);
  EXPECT_EQ(host.ListingsOf(machine.HostPath("big").string()), 0);
  EXPECT_EQ(host.Count(kelvor::testing::WatchedHost::kEnterCheck), 1);

  // Find first and four find nexts: five entries handed out, the
  // subdirectory first though it sorts last. The interrupt gives names and
  // attributes: the listing tells them, and only the link, to learn what it
  // leads to, is looked up (by name in its open directory).
  auto bytes = interrupts.SegmentBytes();
  const std::string pattern = "C:\\BIG\\*.*";
  std::copy(pattern.begin(), pattern.end(), bytes.begin() + 0x200);
  bytes[0x200 + pattern.size()] = 0;
  host.ResetCounts();
  DosRegistersEx first;
  // Function 4Eh in AH is find first: CX holds the attribute mask and DS:DX points to the
  // zero-terminated pattern, here at offset 0x200. The search is carried on by 4Fh, which takes no
  // pattern.
  first.ax = 0x4E00;
  first.cx = 0x10;
  first.dx = 0x200;
  first.ds = interrupts.DataSegment();
  interrupts.CallInterruptEx(kDosInterrupt, first, first);
  ASSERT_EQ(first.flags & kCarryFlag, 0);
  std::vector<std::string> names;
  std::vector<int> attributes;
  // The "." entry came with find first and is not collected, so the names start at "..".
  for (int i = 0; i < 4; ++i) {
    DosRegisters next;
    next.ax = 0x4F00;
    interrupts.CallInterrupt(kDosInterrupt, next, next);
    ASSERT_EQ(next.flags & kCarryFlag, 0);
    // Each call overwrites the transfer area, so the name at offset 30 and the attribute byte at
    // 21 are copied out before the next call.
    names.emplace_back(
        reinterpret_cast<const char*>(&bytes[DosInterrupts::kDefaultTransferArea + 30]));
    attributes.push_back(bytes[DosInterrupts::kDefaultTransferArea + 21]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"..", "SUBDIR~1", "ALINK", "FILE0~1.CFG"}));
  EXPECT_EQ(attributes, (std::vector<int>{0x10, 0x10, 0x10, 0x20}));
  EXPECT_EQ(host.Count(kelvor::testing::WatchedHost::kListing), 1);
  EXPECT_EQ(host.Count(kelvor::testing::WatchedHost::kStatusAt), 1);
  EXPECT_EQ(host.Count(kelvor::testing::WatchedHost::kCanWriteAt), 0);
  EXPECT_LE(host.Count(kelvor::testing::WatchedHost::kStatus), 3);
  EXPECT_EQ(host.Count(kelvor::testing::WatchedHost::kCanWrite), 0);

  // A whole walk: one status each for the entries it hands out, and a write
  // check for the first file (the files are the test's own: one check tells
  // the mount takes writes, for all).
  host.ResetCounts();
  FindCursor cursor;
  ASSERT_EQ(machine.dos.FindFirstEntry("C:\\BIG\\FILE1*.CFG", 0, cursor), DosError::None);
  DirectoryEntry entry;
  for (int i = 0; i < 3; ++i) {
    // FindFirstEntry only sets the cursor; the first entry too comes from FindNextEntry.
    ASSERT_TRUE(machine.dos.FindNextEntry(cursor, entry));
    EXPECT_EQ(entry.size, 1u) << entry.short_name;
    EXPECT_NE(entry.date, 0) << entry.short_name;
  }
  // The listing made for the interrupt calls is still kept, so this walk needs none.
  EXPECT_EQ(host.Count(kelvor::testing::WatchedHost::kListing), 0);
  EXPECT_EQ(host.Count(kelvor::testing::WatchedHost::kStatusAt), 3);
  EXPECT_EQ(host.Count(kelvor::testing::WatchedHost::kCanWriteAt), 1);
}

}  // namespace
}  // namespace kelvor::dos
