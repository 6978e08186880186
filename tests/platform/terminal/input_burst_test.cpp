#include "platform/terminal/input_burst.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/case_names.h"

namespace kelvor {
namespace {

using std::chrono::milliseconds;

const Clock::time_point kFirstRead = Clock::time_point{} + std::chrono::hours(1);

// One read: how many keys it brought, how long after the read before it,
// and how many of the bells asked for after it should ring.
struct BurstRead {
  std::size_t keys;
  milliseconds after;
  int bells_asked;
  int bells_rung;
};

struct BurstCase {
  const char* label;
  std::vector<BurstRead> reads;
};

class InputBurstBellsTest : public ::testing::TestWithParam<BurstCase> {};

TEST_P(InputBurstBellsTest, RingOncePerBurstAndForEveryKeyPressedAlone) {
  InputBurst burst;
  Clock::time_point now = kFirstRead;
  int read_number = 0;
  for (const BurstRead& read : GetParam().reads) {
    now += read.after;
    burst.NoteRead(read.keys, now);
    int rung = 0;
    for (int bell = 0; bell < read.bells_asked; ++bell) rung += burst.BellRings(now) ? 1 : 0;
    EXPECT_EQ(rung, read.bells_rung) << "read " << read_number;
    ++read_number;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, InputBurstBellsTest,
    ::testing::Values(
        BurstCase{"KeysPressedAlone", {{1, {}, 1, 1}, {1, milliseconds(5), 1, 1}, {1, {}, 2, 2}}},
        BurstCase{
            "APasteInManyReads",
            {{500, {}, 400, 1}, {500, milliseconds(10), 500, 0}, {500, milliseconds(90), 1, 0}}},
        BurstCase{"ALookThatFoundNothingKeepsTheBurst",
                  {{500, {}, 3, 1}, {0, milliseconds(20), 0, 0}, {500, milliseconds(20), 3, 0}}},
        BurstCase{"AKeyAfterAPasteRings", {{500, {}, 5, 1}, {1, milliseconds(20), 1, 1}}},
        BurstCase{"ASecondPasteAfterARestRings", {{500, {}, 5, 1}, {500, milliseconds(150), 5, 1}}},
        BurstCase{"ABellLongAfterTheLastReadRings",
                  {{500, {}, 5, 1}, {0, milliseconds(150), 0, 0}}}),
    LabelledCaseName{});

// A bell that no read came before (a tone of the program's own) rings.
TEST(InputBurstBells, BellsBeforeAnyReadRing) {
  InputBurst burst;
  EXPECT_TRUE(burst.BellRings(kFirstRead));
  EXPECT_TRUE(burst.BellRings(kFirstRead));
}

// Long after a burst, the program's own bells ring again.
TEST(InputBurstBells, TheBurstEndsWithItsRest) {
  InputBurst burst;
  burst.NoteRead(500, kFirstRead);
  EXPECT_TRUE(burst.BellRings(kFirstRead));
  EXPECT_FALSE(burst.BellRings(kFirstRead + milliseconds(50)));
  EXPECT_TRUE(burst.BellRings(kFirstRead + kBurstRest + milliseconds(1)));
}

}  // namespace
}  // namespace kelvor
