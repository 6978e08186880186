// The terminal's bytes to PC key events and mouse events. The terminal's own
// key sequences are matched first; then the reports terminals send (mouse,
// bracketed paste, focus, cursor position, device attributes) are swallowed
// whole, other escape sequences to their end; the rest are characters of the
// terminal's character set. Bytes that are no character are dropped.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/terminal/character_decoder.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/mouse_reports.h"

namespace kelvor {

// The key sequences of a terminal, each with its PC key; every one begins
// with Esc.
using KeySequences = std::map<std::string, KeyEvent, std::less<>>;

// The sequences of the key tables alone, as for a terminal whose description
// names none of its keys.
KeySequences TableKeySequences();

struct DecodedInput {
  std::vector<KeyEvent> keys;
  std::vector<MouseEvent> mouse;
  // Ctrl+L asks for the whole screen afresh; it is never a key.
  bool repaint = false;
  // Ctrl+Z from the terminal asks the program to stop, as SIGTSTP does.
  bool stop = false;
};

// Whatever arrives, the decoder comes back to its ground state: a held
// sequence ends at its terminator, at CAN or SUB, at a new Esc, or after
// kEscapePause of quiet, however long it is (past kMaxHeldSequence bytes its
// bytes are dropped, never typed). Ctrl+C is delivered in every state. A run of bytes that are no
// character gives one kKeyWithoutUse, so it beeps once where such keys beep.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;

  KeyDecoder(KeySequences sequences, CharacterDecoder characters, InputSource source)
      : sequences_(std::move(sequences)), characters_(std::move(characters)), source_(source) {}

  // Bytes read at `now`.
  void Bytes(std::string_view bytes, Clock::time_point now, DecodedInput& out);
  // Nothing more is waiting at `now`: what is held ends once the input has
  // been quiet for kEscapePause.
  void EndOfInput(Clock::time_point now, DecodedInput& out);
  // No byte can come any more: what is held ends now.
  void EndOfBytes(DecodedInput& out);
  // When EndOfInput has something to do with no new input: the end of the
  // pause of a held sequence, or Clock::time_point::max().
  Clock::time_point PauseEnds() const;

 private:
  enum class State { Ground, Escape, Csi, Ss3, String, StringEscape, X10 };

  void Byte(std::uint8_t byte, DecodedInput& out);
  void Ground(std::uint8_t byte, DecodedInput& out);
  void Character(std::uint8_t byte, DecodedInput& out);
  void Typed(char32_t character, DecodedInput& out);
  void NoCharacter(DecodedInput& out);
  void Key(const KeyEvent& key, DecodedInput& out);
  void StartSequence();
  // While the held bytes may still become a key of the terminal's.
  void MatchKey(DecodedInput& out);
  // No key begins with the held bytes: they are read as sequences.
  void LeaveKeys(DecodedInput& out);
  void Held(std::uint8_t byte, DecodedInput& out);
  void Escape(std::uint8_t byte, DecodedInput& out);
  void ControlSequenceEnds(DecodedInput& out);
  void AltCharacter(char32_t character, DecodedInput& out);
  // Ends what is held, as a new Esc or the pause ends it.
  void EndHeld(DecodedInput& out);
  void Enter(State state);
  void Refeed(std::string_view bytes, DecodedInput& out);

  KeySequences sequences_;
  CharacterDecoder characters_;
  InputSource source_;
  State state_ = State::Ground;
  std::string held_;       // the bytes of the sequence, its Esc first
  bool matching_ = false;  // held_ may still become one of the sequences
  std::optional<std::pair<KeyEvent, std::size_t>> match_;  // the longest found so far
  bool sequence_has_bytes_ = false;
  bool held_overflowed_ = false;  // bytes past kMaxHeldSequence were dropped
  std::uint8_t string_introducer_ = 0;
  bool in_bad_run_ = false;  // the last bytes were no character
  std::optional<Clock::time_point> quiet_since_;
  Clock::time_point now_{};
  MouseReportState mouse_;
};

}  // namespace kelvor
