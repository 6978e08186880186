#include "platform/interruption.h"

namespace kelvor {
namespace {

using Clock = std::chrono::steady_clock;

InterruptionCheck* g_check = nullptr;
int g_held = 0;
Clock::time_point g_next_check{};

}  // namespace

void CheckInterruption() {
  if (g_check == nullptr || g_held > 0) return;
  const Clock::time_point now = Clock::now();
  if (now < g_next_check) return;
  g_next_check = now + kInterruptionInterval;
  g_check->CheckNow();
}

void InstallInterruptionCheck(InterruptionCheck* check) {
  g_check = check;
  g_next_check = Clock::time_point{};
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
