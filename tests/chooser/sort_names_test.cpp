/*
 * Checks an in-place sort of strings between two inclusive indices, together with the random index
 * helper. Fixed lists pin down the byte order and the limits of the range, then random lists are
 * compared with std::sort under an unsigned byte comparison. The last test counts how often
 * indices are drawn over many calls.
 */
#include "chooser/sort_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace kelvor {
namespace {

TEST(SortNames, PlainUnsignedByteOrder) {
  std::vector<std::string> list = {"_TEMP", "[-C-]", "UTILS", "..", "[-A-]", "LISTS"};
  SortNames(list, 0, static_cast<int>(list.size()) - 1);
  EXPECT_EQ(list, (std::vector<std::string>{"..", "LISTS", "UTILS", "[-A-]", "[-C-]", "_TEMP"}));

  // Byte 0xE0 is negative as a signed char and would then sort first; as an unsigned byte it comes
  // last. A prefix sorts before the longer name.
  std::vector<std::string> files = {"AB", "\xE0X", "A1.TXT", "A.TXT", "A"};
  SortNames(files, 0, 4);
  EXPECT_EQ(files, (std::vector<std::string>{"A", "A.TXT", "A1.TXT", "AB", "\xE0X"}));
}

TEST(SortNames, EmptyRangeOneSlotAndTwoSlots) {
  std::vector<std::string> list = {"B", "A", "D", "C"};
  // A first index above the last is the empty range and changes nothing.
  SortNames(list, 1, 0);
  SortNames(list, 2, 2);
  EXPECT_EQ(list, (std::vector<std::string>{"B", "A", "D", "C"}));
  SortNames(list, 2, 3);
  EXPECT_EQ(list, (std::vector<std::string>{"B", "A", "C", "D"}));
  SortNames(list, 0, 1);
  EXPECT_EQ(list, (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(SortNames, OnlyTheGivenRange) {
  std::vector<std::string> list = {"Z", "C", "B", "A", "0"};
  SortNames(list, 1, 3);
  EXPECT_EQ(list, (std::vector<std::string>{"Z", "A", "B", "C", "0"}));
}

TEST(SortNames, AgreesWithStdSortOnManyLists) {
  std::mt19937 generator(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> list(generator() % 60);
    for (auto& text : list) {
      const std::size_t length = generator() % 5;
      for (std::size_t i = 0; i < length; ++i) {
        // Indices 0 to 5 stay clear of the closing NUL. Six characters and lengths of 0 to 4 make
        // duplicates, prefixes and empty strings common.
        text.push_back(static_cast<char>("A.\xB0Z_1"[generator() % 6]));
      }
    }
    std::vector<std::string> expected = list;
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(
          a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
          });
    });
    // An empty list gives -1 as the last index.
    SortNames(list, 0, static_cast<int>(list.size()) - 1);
    EXPECT_EQ(list, expected);
  }
}

TEST(RandomIndex, StaysInRangeWithTheEndsHalfAsLikely) {
  std::map<int, int> seen;
  for (int i = 0; i < 40000; ++i) ++seen[RandomIndex(3, 7)];
  EXPECT_EQ(seen.begin()->first, 3);
  EXPECT_EQ(seen.rbegin()->first, 7);
  // This has to come before seen[3], because operator[] would insert a missing index.
  EXPECT_EQ(seen.size(), 5u);
  // Inner indices 10000 each, ends 5000 each.
  EXPECT_NEAR(seen[3], 5000, 600);
  EXPECT_NEAR(seen[5], 10000, 800);
  EXPECT_NEAR(seen[7], 5000, 600);
  EXPECT_EQ(RandomIndex(4, 4), 4);
}

}  // namespace
}  // namespace kelvor
