// The PC speaker: a tone lasts a number of 18.2 Hz clock ticks. The terminal
// can only ring its bell, so a tone rings it and keeps its length as a time
// that a later tone or beep waits for.
#pragma once

#include <chrono>

#include "platform/terminal/terminal.h"

namespace kelvor {

// The length of `ticks` ticks of the PC clock (1193182 / 65536 Hz).
Clock::duration TicksToDuration(int ticks);

class Speaker {
 public:
  explicit Speaker(Terminal& terminal) : terminal_(terminal) {}

  void Bell() { terminal_.Bell(); }
  // Starts a tone; the caller has waited for QuietAt() first.
  void StartTone(int frequency, int ticks);
  void Stop();
  // When the tone now sounding ends (a time in the past when none sounds).
  Clock::time_point QuietAt() const { return quiet_at_; }

 private:
  Terminal& terminal_;
  Clock::time_point quiet_at_{};
};

}  // namespace kelvor
