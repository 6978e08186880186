/*
 * Replays typed text as scripted key events and keeps the last screen presented, so no real
 * terminal is needed.
 */
#include "platform/memory_terminal.h"

namespace kelvor {

void MemoryTerminal::Type(std::string_view text) {
  for (const char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (auto key = KeyForCharacter(code)) {
      script_.push_back(*key);
    } else {
      script_.push_back(KeyEvent{0, 0, code});  // a byte no key gives (code page 437)
    }
  }
}

void MemoryTerminal::Present(const Video& video) {
  shown_ = video;
  ++presents_;
}

void MemoryTerminal::WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys) {
  if (pending_signal_ != 0) return;
  if (script_.empty()) {
    // An endless wait with no keys left could never return, so it throws; a finite deadline moves
    // the clock there at once, never backwards.
    if (deadline == Clock::time_point::max()) throw ScriptExhausted();
    if (deadline > now_) now_ = deadline;
    return;
  }
  for (std::size_t n = 0; n < keys_per_wait_ && !script_.empty(); ++n) {
    keys.push_back(script_.front());
    script_.pop_front();
  }
}

}  // namespace kelvor
