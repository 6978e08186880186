/*
 * Runs the chooser's drive and directory helpers against the scripted FakeInterrupts, then checks
 * both what they return and what the fake recorded. Two drive numberings meet here: current and
 * select disk count from 0 = A, while get current directory and the drive map count from 1 = A.
 */
#include "chooser/dos_services.h"

#include <gtest/gtest.h>

#include <set>

#include "fake_interrupts.h"
#include "support/case_names.h"

namespace kelvor {
namespace {

using testing::FakeInterrupts;

TEST(CurrentPath, RootAndSubdirectory) {
  FakeInterrupts dos;
  dos.current_drive = 2;
  EXPECT_EQ(CurrentDriveLetter(dos), "C");
  EXPECT_EQ(CurrentPath(dos), "C:\\");
  dos.current_directory = "BBS\\LISTS";
  EXPECT_EQ(CurrentDirectory(dos), "BBS\\LISTS");
  EXPECT_EQ(CurrentPath(dos), "C:\\BBS\\LISTS");
  // Get current directory counts drives from 1 = A, into a buffer at ds:si.
  EXPECT_EQ(dos.directory_in.dx, 3);
  EXPECT_EQ(dos.directory_in.ds, dos.DataSegment());
}

TEST(CurrentDirectory, ReadsNoFurtherThanItsBuffer) {
  FakeInterrupts dos;
  // The fake copies 70 letters, so no zero byte lies within the first 64 and only the buffer's
  // length can end the text.
  dos.current_directory = std::string(64, 'X') + "BEYOND";
  EXPECT_EQ(CurrentDirectory(dos), std::string(64, 'X'));
}

TEST(SelectDrive, NumbersTheLetterFromZero) {
  FakeInterrupts dos;
  SelectDrive(dos, "A");
  EXPECT_EQ(dos.current_drive, 0);
  // Only the first letter counts: C is drive 2.
  SelectDrive(dos, "CATLOG");
  EXPECT_EQ(dos.current_drive, 2);
}

TEST(ProbeDrive, CarryGivesMinusOneElseTheLowByte) {
  FakeInterrupts dos;
  dos.valid_drives = {3};
  EXPECT_EQ(ProbeDrive(dos, "C"), 0);
  EXPECT_EQ(ProbeDrive(dos, "D"), -1);
  EXPECT_EQ(dos.probed, (std::vector<int>{3, 4}));
}

struct CountCase {
  int logical_drives;
  std::set<int> valid;
  short expected;
  std::vector<int> probed;
};

class CountDrivesTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountDrivesTest, OffersTheConsecutiveValidLettersFromA) {
  const CountCase& c = GetParam();
  FakeInterrupts dos;
  // Select disk's answer bounds the probing: of 5 logical drives at most 4 are probed, of 1 none.
  dos.logical_drives = c.logical_drives;
  dos.valid_drives = c.valid;
  EXPECT_EQ(CountDrives(dos), c.expected);
  EXPECT_EQ(dos.probed, c.probed);
  // Select disk can also switch drives, so C must still be current afterwards.
  EXPECT_EQ(dos.current_drive, 2);  // unchanged
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountDrivesTest,
    ::testing::Values(CountCase{5, {1, 2, 3}, 3, {1, 2, 3, 4}},
                      CountCase{5, {1, 2, 4}, 2, {1, 2, 3}},        // C invalid ends the list
                      CountCase{5, {1, 2, 3, 4}, 4, {1, 2, 3, 4}},  // E is never probed
                      CountCase{1, {1, 2, 3}, 0, {}}, CountCase{5, {2, 3}, 0, {1}},
                      CountCase{40, {}, 0, {1}}),
    [](const auto& param_info) {
      std::string name = "Logical" + std::to_string(param_info.param.logical_drives) + "Valid";
      // Test names must be unique, so the letters go in: 5 with {1, 2, 4} gives Logical5ValidABD.
      for (const int drive : param_info.param.valid) name += static_cast<char>('A' + drive - 1);
      return param_info.param.valid.empty() ? name + "None" : name;
    });

TEST(CountDrives, NeverOffersLettersPastZ) {
  FakeInterrupts dos;
  dos.logical_drives = 200;
  for (int drive = 1; drive <= 200; ++drive) dos.valid_drives.insert(drive);
  EXPECT_EQ(CountDrives(dos), 26);
}

}  // namespace
}  // namespace kelvor
