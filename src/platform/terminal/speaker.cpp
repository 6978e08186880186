#include "platform/terminal/speaker.h"

namespace kelvor {

Clock::duration TicksToDuration(int ticks) {
  // One tick is 65536 / 1193182 s, about 54.9 ms.
  const auto nanoseconds = static_cast<long long>(ticks) * 65536LL * 1'000'000'000LL / 1193182LL;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanoseconds));
}

void Speaker::StartTone(int frequency, int ticks) {
  (void)frequency;  // a terminal bell has one pitch
  terminal_.Bell();
  quiet_at_ = terminal_.Now() + TicksToDuration(ticks);
}

void Speaker::Stop() {
  quiet_at_ = terminal_.Now();
}

}  // namespace kelvor
