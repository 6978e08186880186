#include "console/keyboard.h"

#include <algorithm>

#include "console/error.h"

namespace kelvor {
namespace {

// The report's address names the check that failed, not this helper.
void Require(bool condition, std::source_location where = std::source_location::current()) {
  if (!condition) RaiseError(error::kIllegalFunctionCall, where);
}

}  // namespace

Keyboard::TrapSlot& Keyboard::Slot(int slot) {
  Require(slot >= kFirstTrapSlot && slot <= kLastTrapSlot);
  return slots_[static_cast<std::size_t>(slot - kFirstTrapSlot)];
}

TrapState Keyboard::TrapStateOf(int slot) const {
  return slots_.at(static_cast<std::size_t>(slot - kFirstTrapSlot)).state;
}

void Keyboard::DefineTrapKey(int slot, int shift_state, int scan_code) {
  TrapSlot& trap = Slot(slot);
  Require(shift_state >= 0 && shift_state <= 255 && scan_code >= 0 && scan_code <= 255);
  std::uint8_t shift = static_cast<std::uint8_t>(shift_state);
  if (shift & kShiftBits) shift |= kShiftBits;  // either Shift key
  trap.defined = true;
  trap.shift_state = shift;
  trap.scan_code = static_cast<std::uint8_t>(scan_code);
}

void Keyboard::SetTrapHandler(int slot, std::function<void()> handler) {
  Slot(slot).handler = std::move(handler);
}

void Keyboard::EnableTrap(int slot) {
  TrapSlot& trap = Slot(slot);
  trap.state = TrapState::On;
  if (trap.pending) {
    trap.pending = false;
    trap.fired = true;
  }
}

void Keyboard::DisableTrap(int slot) {
  TrapSlot& trap = Slot(slot);
  trap.state = TrapState::Off;
  trap.fired = false;
  trap.pending = false;
}

void Keyboard::CheckTraps() {
  for (std::size_t index = 0; index < slots_.size(); ++index) {
    TrapSlot& trap = slots_[index];
    if (!trap.fired || trap.state != TrapState::On || !trap.handler) continue;
    trap.fired = false;
    trap.state = TrapState::Stopped;
    const auto handler = trap.handler;  // the handler may redefine its own slot
    handler();
    if (trap.state == TrapState::Stopped) {
      trap.state = TrapState::On;
      if (trap.pending) {
        trap.pending = false;
        trap.fired = true;
      }
    }
    return;  // one handler per check
  }
}

void Keyboard::TakeKey(const KeyEvent& key, std::size_t buffer_limit) {
  if (!in_error_report_) {
    if (key.character == 3) {  // Ctrl+C: the break key
      buffer_.clear();
      throw BreakRequested{};
    }
    for (TrapSlot& trap : slots_) {
      if (!trap.defined || trap.state == TrapState::Off) continue;
      if (trap.shift_state != key.shift_state || trap.scan_code != key.scan_code) continue;
      if (trap.state == TrapState::On) {
        trap.fired = true;
      } else {
        trap.pending = true;
      }
      return;
    }
  }
  if (buffer_.size() >= buffer_limit) {
    // The PC beeps at a full keyboard buffer and drops the key; a flood of
    // keys rings once per batch, not once per key.
    overflowed_ = true;
    return;
  }
  buffer_.push_back(key);
}

bool Keyboard::TakeKeys(const std::vector<KeyEvent>& keys) {
  return TakeKeysUpTo(keys, line_entry_reading_ ? kReadingBufferSize : kKeyboardBufferSize);
}

bool Keyboard::TakeKeysDuringHostWait(const std::vector<KeyEvent>& keys) {
  return TakeKeysUpTo(keys, kReadingBufferSize);
}

bool Keyboard::TakeKeysUpTo(const std::vector<KeyEvent>& keys, std::size_t buffer_limit) {
  overflowed_ = false;
  for (const KeyEvent& key : keys) TakeKey(key, buffer_limit);
  return overflowed_;
}

bool Keyboard::TrapReady() const {
  return std::any_of(slots_.begin(), slots_.end(), [](const TrapSlot& trap) {
    return trap.fired && trap.state == TrapState::On && trap.handler;
  });
}

KeyEvent Keyboard::Pop() {
  const KeyEvent key = buffer_.front();
  buffer_.pop_front();
  return key;
}

}  // namespace kelvor
