// A burst of typed input (a paste) rings the bell once, however many of its
// keys are refused: it arrives in many reads, and each read is a screen
// update of its own. A key pressed alone (one key, or one escape sequence,
// a read) rings each time, as does every bell outside a burst.
#pragma once

#include <chrono>
#include <cstddef>

#include "platform/terminal/terminal.h"

namespace kelvor {

// The longest rest between two reads of one burst: far longer than the gaps
// between the reads of a paste (a terminal multiplexer sends one every few
// milliseconds), far shorter than a user's next paste.
inline constexpr auto kBurstRest = std::chrono::milliseconds(100);

class InputBurst {
 public:
  // A read (or a look) at `now` brought `keys` keys; one that brought none
  // says nothing of a burst.
  void NoteRead(std::size_t keys, Clock::time_point now);
  // Whether a bell asked for at `now` rings: the first of a burst does, and
  // every one outside a burst.
  bool BellRings(Clock::time_point now);

 private:
  bool InBurst(Clock::time_point now) const;

  bool many_keys_ = false;  // the last read brought more than one key
  bool rung_ = false;       // the burst has rung its bell
  Clock::time_point last_read_{};
};

}  // namespace kelvor
