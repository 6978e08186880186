#include "platform/interruption.h"

namespace kelvor {
namespace {

using Clock = std::chrono::steady_clock;

InterruptionCheck* g_check = nullptr;
int g_held = 0;
Clock::time_point g_next_check{};
// The clock is read at every 16th call only: the callers sit in loops over
// names and between host calls, where 16 steps take far less than the
// interval, and a clock read per name would cost more than the step.
int g_calls_left = 0;

}  // namespace

void CheckInterruption() {
  if (g_check == nullptr || g_held > 0) return;
  if (g_calls_left-- > 0) return;
  g_calls_left = kCallsPerClockRead - 1;
  const Clock::time_point now = g_check->Now();
  if (now < g_next_check) return;
  g_next_check = now + kInterruptionInterval;
  g_check->CheckNow();
}

void CheckInterruptionNow() {
  if (g_check == nullptr || g_held > 0) return;
  g_check->CheckNow();
}

void InstallInterruptionCheck(InterruptionCheck* check) {
  g_check = check;
  g_next_check = Clock::time_point{};
  g_calls_left = 0;
}

void RemoveInterruptionCheck(InterruptionCheck* check) {
  if (g_check == check) g_check = nullptr;
}

InterruptionsHeld::InterruptionsHeld() {
  ++g_held;
}

InterruptionsHeld::~InterruptionsHeld() {
  --g_held;
}

}  // namespace kelvor
