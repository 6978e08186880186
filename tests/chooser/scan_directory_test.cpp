/*
 * Feeds scripted directory entries through FakeInterrupts to ScanDirectory and checks the table,
 * count and flag it fills in. The fake writes no more than DOS would into the transfer area, so
 * whatever the scan clears or leaves there between entries shows in the next result. Scan collects
 * the filled slots for comparison, and the fake keeps the registers and segment for the tests that
 * look deeper.
 */
#include "chooser/scan_directory.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_interrupts.h"

namespace kelvor {
namespace {

using testing::FakeInterrupts;

struct Scanned {
  std::string name;
  std::string extension;
  short kind;
  bool operator==(const Scanned&) const = default;
};

// GoogleTest prints values with this when a comparison fails; otherwise it would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Scanned& s) {
  return out << s.name << "|" << s.extension << "|" << s.kind;
}

struct ScanResult {
  std::vector<Scanned> entries;
  // Neither 0 nor -1, the two values the tests expect, so a scan that never sets the flag is
  // noticed.
  short flag = 99;
};

ScanResult Scan(FakeInterrupts& dos, std::string_view pattern = "C:\\*.*") {
  auto table = std::make_unique<ScanEntry>();
  short count = -1;
  ScanResult result;
  ScanDirectory(dos, *table, count, pattern, result.flag);
  for (int i = 0; i < count; ++i) {
    result.entries.push_back({table->names[i], table->extensions[i], table->kinds[i]});
  }
  return result;
}

TEST(ScanDirectory, SplitsNamesSkipsPointsAndTellsDirectoriesByTheirExactAttribute) {
  FakeInterrupts dos;
  // Only the exact attribute 10h makes a directory. OLDDIR.BAK with 30h therefore counts as a file
  // and is split at its point, while ARCHIVES.OLD keeps its whole name and an empty extension.
  dos.entries = {
      {".", 0x10},          {"..", 0x10},    {"README", 0x20},       {"A.C", 0x20},
      {"CATLOG.CFG", 0x21}, {"LISTS", 0x10}, {"ARCHIVES.OLD", 0x10}, {"OLDDIR.BAK", 0x30},
      {"X", 0x00}};
  const ScanResult result = Scan(dos, "C:\\BBS\\*.*");
  EXPECT_EQ(result.flag, 0);
  EXPECT_EQ(dos.pattern, "C:\\BBS\\*.*");
  const std::vector<Scanned> expected = {
      {"README", "", 0},       {"A", "C", 0},        {"CATLOG", "CFG", 0}, {"LISTS", "", 1},
      {"ARCHIVES.OLD", "", 1}, {"OLDDIR", "BAK", 0}, {"X", "", 0}};
  EXPECT_EQ(result.entries, expected);
}

TEST(ScanDirectory, AsksForFilesAndDirectoriesWithTheDataSegment) {
  FakeInterrupts dos;
  dos.entries = {{"ONE", 0x20}, {"TWO", 0x20}};
  Scan(dos, "C:\\BBS\\*.*");
  // The indexing below needs three recorded calls, so the test stops here if there are fewer.
  ASSERT_GE(dos.functions.size(), 3u);
  EXPECT_EQ(dos.functions[0], 0x1A00);
  EXPECT_EQ(dos.functions[1], 0x4E00);
  EXPECT_EQ(dos.functions[2], 0x4F00);
  EXPECT_EQ(dos.find_first_in.cx, 0x0010);
  EXPECT_EQ(dos.find_first_in.ds, dos.DataSegment());
  EXPECT_EQ(dos.pattern, "C:\\BBS\\*.*");
  // Find next is handed the pattern's address too, though it needs none.
  ASSERT_FALSE(dos.find_next_dx.empty());
  for (std::uint16_t dx : dos.find_next_dx) EXPECT_EQ(dx, dos.find_first_in.dx);
}

TEST(ScanDirectory, TheAttributeWordIncludesTheReservedByteAndIsClearedAfterEachEntry) {
  // DOS leaves byte 20 set on ".": skipped entries clear nothing, so LISTS
  // still carries it and is taken for a file; after LISTS the word is
  // cleared and UTILS is a directory again.
  FakeInterrupts dos;
  // Byte 20 is the low half of the word, so 01h there makes it 1001h instead of the 1000h of a
  // directory.
  dos.entries = {{".", 0x10, 0x01}, {"..", 0x10}, {"LISTS", 0x10}, {"UTILS", 0x10}};
  const ScanResult result = Scan(dos, "C:\\BBS\\*.*");
  EXPECT_EQ(result.entries, (std::vector<Scanned>{{"LISTS", "", 0}, {"UTILS", "", 1}}));

  // After the last entry the record is cleared for a next find: the words
  // at 20 to 28 zero and the name bytes spaces.
  const auto record = dos.SegmentBytes().subspan(dos.TransferArea(), FindRecord::kSize);
  for (std::size_t offset = 20; offset < 30; ++offset) EXPECT_EQ(record[offset], 0) << offset;
  for (std::size_t offset = 30; offset < 43; ++offset) EXPECT_EQ(record[offset], ' ') << offset;
}

TEST(ScanDirectory, FailedFindFirstGivesFlagAndNoEntries) {
  FakeInterrupts dos;
  dos.find_first_fails = true;
  const ScanResult result = Scan(dos);
  // A failed find first is told apart from an empty directory by the flag alone, as both give no
  // entries.
  EXPECT_EQ(result.flag, -1);
  EXPECT_TRUE(result.entries.empty());
}

TEST(ScanDirectory, EmptyDirectoryBelowTheRootGivesNoEntries) {
  FakeInterrupts dos;
  dos.entries = {{".", 0x10}, {"..", 0x10}};
  const ScanResult result = Scan(dos);
  EXPECT_EQ(result.flag, 0);
  EXPECT_TRUE(result.entries.empty());
}

TEST(ScanDirectory, StopsAtTheLastSlotOfTheTable) {
  FakeInterrupts dos;
  for (int i = 0; i < 1000; ++i) {
    std::string name = "F";
    name += std::to_string(i);
    name += ".TXT";
    dos.entries.push_back({name, 0x20});
  }
  const ScanResult result = Scan(dos);
  // F0 to F400 are 401 names, one for each slot; the other 599 are dropped without an error.
  ASSERT_EQ(result.entries.size(), static_cast<std::size_t>(kScanSlots));
  EXPECT_EQ(result.entries.front().name, "F0");
  EXPECT_EQ(result.entries.back().name, "F400");
}

TEST(ScanDirectory, TellsWhetherAFullTableLeftEntriesOut) {
  // One below, exactly at and one above the table's size: 400, 401 and 402 entries. A table that
  // is just full has left nothing out, so cut may be set only for 402.
  for (const int entries : {kScanSlots - 1, kScanSlots, kScanSlots + 1}) {
    FakeInterrupts dos;
    for (int i = 0; i < entries; ++i) {
      std::string name = "F";
      name += std::to_string(i);
      dos.entries.push_back({name, 0x20});
    }
    auto table = std::make_unique<ScanEntry>();
    short count = -1;
    short flag = 99;
    // Starts as true so that the scan has to write false itself when everything fitted.
    bool cut = true;
    ScanDirectory(dos, *table, count, "C:\\*.*", flag, &cut);
    EXPECT_EQ(cut, entries > kScanSlots) << entries;
    EXPECT_EQ(count, std::min(entries, kScanSlots)) << entries;
  }
}

}  // namespace
}  // namespace kelvor
