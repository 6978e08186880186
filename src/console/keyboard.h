// The console's keyboard: the trap slots that presses are matched against as
// they are taken off the terminal, the keyboard buffer behind them, and the
// break key. Arguments out of their limits raise error 5.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/keyboard.h"

namespace kelvor {

inline constexpr int kFirstTrapSlot = 15;
inline constexpr int kLastTrapSlot = 25;
inline constexpr std::size_t kKeyboardBufferSize = 15;
// Keys that reach a line entry already reading (a paste), and keys typed
// while the program waits on the host (a lock, a slow disk) for the prompt
// that follows, are not typed ahead: they are all kept, up to this many.
inline constexpr std::size_t kReadingBufferSize = 4096;

enum class TrapState { Off, On, Stopped };

class Keyboard {
 public:
  void DefineTrapKey(int slot, int shift_state, int scan_code);
  void SetTrapHandler(int slot, std::function<void()> handler);
  void EnableTrap(int slot);
  void DisableTrap(int slot);
  void CheckTraps();
  TrapState TrapStateOf(int slot) const;
  // A slot has fired and its handler can run at the next check.
  bool TrapReady() const;

  // Matches each press against the traps; Ctrl+C empties the buffer and
  // throws BreakRequested. Returns whether a press past the buffer's limit
  // was dropped (the caller beeps once for the lot).
  bool TakeKeys(const std::vector<KeyEvent>& keys);
  // The same for keys typed while the program waits on the host: all kept
  // in order, past the type-ahead's 15.
  bool TakeKeysDuringHostWait(const std::vector<KeyEvent>& keys);

  bool Empty() const { return buffer_.empty(); }
  // The oldest waiting press; the buffer must not be empty.
  KeyEvent Pop();
  void Clear() { buffer_.clear(); }

  // While a line entry reads, keys are kept up to kReadingBufferSize.
  void SetLineEntryReading(bool reading) { line_entry_reading_ = reading; }
  // In the error report, traps and the break key are ordinary keys.
  void SetInErrorReport(bool in_report) { in_error_report_ = in_report; }

 private:
  struct TrapSlot {
    bool defined = false;
    std::uint8_t shift_state = 0;
    std::uint8_t scan_code = 0;
    std::function<void()> handler;
    TrapState state = TrapState::Off;
    bool fired = false;
    bool pending = false;
  };

  TrapSlot& Slot(int slot);
  bool TakeKeysUpTo(const std::vector<KeyEvent>& keys, std::size_t buffer_limit);
  void TakeKey(const KeyEvent& key, std::size_t buffer_limit);

  std::array<TrapSlot, kLastTrapSlot - kFirstTrapSlot + 1> slots_{};
  std::deque<KeyEvent> buffer_;
  bool in_error_report_ = false;
  bool overflowed_ = false;
  bool line_entry_reading_ = false;  // the reading buffer instead of the 15 keys
};

}  // namespace kelvor
