// Terminal input to PC key events. The tables say which PC key each terminal
// key is (by its terminfo capability, or by the sequence terminals send for
// it); the decoder turns characters and curses key codes into key events and
// swallows escape sequences nobody knows, so they never arrive as letters.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace kelvor {

struct CapabilityKey {
  std::string_view capability;  // terminfo name: "kcuu1", "kLFT5", ...
  KeyEvent key;
};

struct SequenceKey {
  std::string_view sequence;  // what the terminal sends: "\x1b[1;5D", ...
  KeyEvent key;
};

// Keys looked up by capability in the terminal's own description.
std::span<const CapabilityKey> CapabilityKeys();

// CSI and SS3 forms that a terminal description may lack; they are made known
// to curses where it does not know them yet.
std::span<const SequenceKey> SequenceKeys();

enum class InputSource { Terminal, Pipe };

// How long input must stay quiet before a held sequence is taken as typed by
// a person: the same as the Esc delay curses waits after a lone Esc.
inline constexpr std::chrono::milliseconds kEscapePause{25};
// A sequence held longer than this is nobody's key and nobody's answer.
inline constexpr std::size_t kMaxHeldSequence = 256;

// A character code page 437 has no place for: no scan code, no character.
// Nothing takes it, and the line entry beeps at it as at any key without a use.
inline constexpr KeyEvent kKeyWithoutUse{0, 0, 0};

// Whatever arrives, the decoder comes back to its ground state: a held
// sequence ends at its terminator, at CAN or SUB, at a new Esc, past
// kMaxHeldSequence bytes, or after kEscapePause of quiet. Ctrl+C is delivered
// in every state.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;

  // `key_codes`: the PC key for each curses key code.
  KeyDecoder(std::map<int, KeyEvent> key_codes, InputSource source)
      : key_codes_(std::move(key_codes)), source_(source) {}

  // A curses key code (get_wch said KEY_CODE_YES).
  void KeyCode(int code, std::vector<KeyEvent>& keys);
  // A character (get_wch said OK).
  void Character(char32_t character, std::vector<KeyEvent>& keys);
  // Nothing more is waiting at `now`. A lone Esc is a key at once (curses has
  // already waited to see what follows it); any other held sequence ends once
  // the input has been quiet for kEscapePause.
  void EndOfInput(Clock::time_point now, std::vector<KeyEvent>& keys);
  // When EndOfInput has something to do with no new input: the end of the
  // pause of a held sequence, or Clock::time_point::max().
  Clock::time_point PauseEnds() const;

 private:
  enum class State { Ground, Escape, Csi, Ss3, String, StringEscape };
  void Held(char32_t character, std::vector<KeyEvent>& keys);
  void Escape(char32_t character, std::vector<KeyEvent>& keys);
  void Ground(char32_t character, std::vector<KeyEvent>& keys);
  void AltCharacter(char32_t character, std::vector<KeyEvent>& keys);
  // Ends what is held, as a new Esc or the pause ends it.
  void EndHeld(std::vector<KeyEvent>& keys);
  void Enter(State state);

  std::map<int, KeyEvent> key_codes_;
  InputSource source_;
  State state_ = State::Ground;
  std::size_t held_bytes_ = 0;
  bool sequence_has_bytes_ = false;
  char32_t string_introducer_ = 0;
  std::optional<Clock::time_point> quiet_since_;
};

}  // namespace kelvor
