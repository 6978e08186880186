// Terminal input to PC key events. The tables say which PC key each terminal
// key is (by its terminfo capability, or by the sequence terminals send for
// it); the decoder turns characters and curses key codes into key events and
// swallows escape sequences nobody knows, so they never arrive as letters.
#pragma once

#include <cstdint>
#include <map>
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

class KeyDecoder {
 public:
  // `key_codes`: the PC key for each curses key code.
  KeyDecoder(std::map<int, KeyEvent> key_codes, InputSource source)
      : key_codes_(std::move(key_codes)), source_(source) {}

  // A curses key code (get_wch said KEY_CODE_YES).
  void KeyCode(int code, std::vector<KeyEvent>& keys);
  // A character (get_wch said OK).
  void Character(char32_t character, std::vector<KeyEvent>& keys);
  // Nothing more is waiting: an Esc held back to see what follows is a key.
  void EndOfInput(std::vector<KeyEvent>& keys);

 private:
  enum class State { Ground, Escape, Csi, Ss3, String, StringEscape };
  void Ground(char32_t character, std::vector<KeyEvent>& keys);
  void AltCharacter(char32_t character, std::vector<KeyEvent>& keys);

  std::map<int, KeyEvent> key_codes_;
  InputSource source_;
  State state_ = State::Ground;
  bool sequence_has_bytes_ = false;
};

}  // namespace kelvor
