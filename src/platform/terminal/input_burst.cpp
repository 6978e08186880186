#include "platform/terminal/input_burst.h"

namespace kelvor {

void InputBurst::NoteRead(std::size_t keys, Clock::time_point now) {
  if (keys == 0) return;
  // A key pressed alone, or a read after a rest, begins afresh.
  if (keys == 1 || !InBurst(now)) rung_ = false;
  many_keys_ = keys > 1;
  last_read_ = now;
}

bool InputBurst::BellRings(Clock::time_point now) {
  if (!InBurst(now)) return true;
  if (rung_) return false;
  rung_ = true;
  return true;
}

bool InputBurst::InBurst(Clock::time_point now) const {
  return many_keys_ && now - last_read_ <= kBurstRest;
}

}  // namespace kelvor
