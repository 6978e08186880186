// How often a long step's looks reach the installed check: every call only
// counts, every 16th reads the check's clock, and the check itself runs once
// per interval of that clock.
#include "platform/interruption.h"

#include <gtest/gtest.h>

namespace kelvor {
namespace {

using SteadyClock = std::chrono::steady_clock;  // not Clock: a unity batch may hold terminal.h

class CountingCheck : public InterruptionCheck {
 public:
  CountingCheck() { InstallInterruptionCheck(this); }
  ~CountingCheck() { RemoveInterruptionCheck(this); }
  void CheckNow() override { ++checks; }
  SteadyClock::time_point Now() const override {
    ++clock_reads;
    return now;
  }

  SteadyClock::time_point now{std::chrono::hours(1)};
  int checks = 0;
  mutable int clock_reads = 0;
};

void Look(int times) {
  for (int i = 0; i < times; ++i) CheckInterruption();
}

TEST(InterruptionThrottle, TheFirstLookChecksAndTheClockIsReadEverySixteenth) {
  CountingCheck check;
  Look(1);
  EXPECT_EQ(check.checks, 1);
  EXPECT_EQ(check.clock_reads, 1);
  Look(kCallsPerClockRead * 10 - 1);
  EXPECT_EQ(check.clock_reads, 10);
  EXPECT_EQ(check.checks, 1);  // the clock stood still
}

TEST(InterruptionThrottle, ChecksOncePerIntervalOfTheCheckersClock) {
  CountingCheck check;
  Look(kCallsPerClockRead);  // checks at once
  check.now += kInterruptionInterval - std::chrono::milliseconds(1);
  Look(kCallsPerClockRead * 4);
  EXPECT_EQ(check.checks, 1);
  check.now += std::chrono::milliseconds(1);
  Look(kCallsPerClockRead);
  EXPECT_EQ(check.checks, 2);
  check.now += kInterruptionInterval * 5;  // a long pause gives one check, not five
  Look(kCallsPerClockRead * 3);
  EXPECT_EQ(check.checks, 3);
}

TEST(InterruptionThrottle, ANewCheckIsAskedAtItsFirstLook) {
  CountingCheck first;
  Look(1);
  CountingCheck second;
  Look(1);
  EXPECT_EQ(second.checks, 1);
}

}  // namespace
}  // namespace kelvor
