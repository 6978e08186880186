// Long steps (the listing of a big directory, the rewrite of a large file)
// ask here, between pieces of their work, whether a break or an ending signal
// has come, so that it is acted on within a moment and not only at the next
// wait for a key.
#pragma once

#include <chrono>

namespace kelvor {

// The installed check runs at most this often; the calls in between only look
// at its clock, and only every kCallsPerClockRead-th call does that.
inline constexpr std::chrono::milliseconds kInterruptionInterval{20};
inline constexpr int kCallsPerClockRead = 16;

class InterruptionCheck {
 public:
  // Acts on a break or an ending signal (by throwing, as a wait would);
  // returns when there is none.
  virtual void CheckNow() = 0;
  // The time the interval is measured in.
  virtual std::chrono::steady_clock::time_point Now() const = 0;

 protected:
  ~InterruptionCheck() = default;
};

// Cheap enough to call for every read, write or directory entry.
void CheckInterruption();

// For a wait that polls and so spaces its calls itself: runs the installed
// check at once (unless held).
void CheckInterruptionNow();

// The check CheckInterruption runs; none (nullptr) at the start.
void InstallInterruptionCheck(InterruptionCheck* check);
// Takes `check` out again, if it is still the one installed.
void RemoveInterruptionCheck(InterruptionCheck* check);

// While one lives, CheckInterruption does nothing: the files closed on the
// way out must all be closed, whatever arrives meanwhile.
class InterruptionsHeld {
 public:
  InterruptionsHeld();
  ~InterruptionsHeld();
  InterruptionsHeld(const InterruptionsHeld&) = delete;
  InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;
};

}  // namespace kelvor
