// PC key events as the keyboard interrupt saw them: the set-1 make code, the
// shift-state byte and the character code (0 for keys without one).
#pragma once

#include <cstdint>
#include <optional>

namespace kelvor {

// Bits of the shift-state byte.
inline constexpr std::uint8_t kShiftBits = 0x03;  // either Shift key sets both
inline constexpr std::uint8_t kCtrlBit = 0x04;
inline constexpr std::uint8_t kAltBit = 0x08;
inline constexpr std::uint8_t kNumLockBit = 0x20;
inline constexpr std::uint8_t kCapsLockBit = 0x40;
inline constexpr std::uint8_t kExtendedBit = 0x80;  // key announced with the E0 prefix

// Scan codes the program acts on.
namespace scan {
inline constexpr std::uint8_t kEsc = 1;
inline constexpr std::uint8_t kDigit1 = 2;  // 2..11 are 1..9, 0
inline constexpr std::uint8_t kBackspace = 14;
inline constexpr std::uint8_t kTab = 15;
inline constexpr std::uint8_t kEnter = 28;
inline constexpr std::uint8_t kC = 46;
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlHome = 119;
// The keys the tables of terminal keys give, for the PC keys a program may
// read without acting on them.
inline constexpr std::uint8_t kSlash = 53;  // the keypad's / with the E0 prefix
inline constexpr std::uint8_t kKeypadStar = 55;
inline constexpr std::uint8_t kKeypadMinus = 74;
inline constexpr std::uint8_t kKeypad5 = 76;
inline constexpr std::uint8_t kKeypadPlus = 78;
inline constexpr std::uint8_t kShiftF1 = 84;     // 84..93 Shift+F1..F10
inline constexpr std::uint8_t kCtrlF1 = 94;      // 94..103
inline constexpr std::uint8_t kAltF1 = 104;      // 104..113
inline constexpr std::uint8_t kAltDigit1 = 120;  // 120..131 Alt with the top row
inline constexpr std::uint8_t kF11 = 133;        // then F12, Shift, Ctrl and Alt F11/F12 in pairs
inline constexpr std::uint8_t kCtrlPageDown = 118;
inline constexpr std::uint8_t kCtrlPageUp = 132;
inline constexpr std::uint8_t kCtrlUp = 141;
inline constexpr std::uint8_t kCtrlDown = 145;
inline constexpr std::uint8_t kCtrlInsert = 146;
inline constexpr std::uint8_t kCtrlDelete = 147;
inline constexpr std::uint8_t kAltHome = 151;
inline constexpr std::uint8_t kAltUp = 152;
inline constexpr std::uint8_t kAltPageUp = 153;
inline constexpr std::uint8_t kAltLeft = 155;
inline constexpr std::uint8_t kAltRight = 157;
inline constexpr std::uint8_t kAltEnd = 159;
inline constexpr std::uint8_t kAltDown = 160;
inline constexpr std::uint8_t kAltPageDown = 161;
inline constexpr std::uint8_t kAltInsert = 162;
inline constexpr std::uint8_t kAltDelete = 163;
}  // namespace scan

struct KeyEvent {
  std::uint8_t scan_code = 0;
  std::uint8_t shift_state = 0;
  std::uint8_t character = 0;
  bool operator==(const KeyEvent&) const = default;
};

// The key event a US keyboard gives for an ASCII character (1..127), the
// shift state included (Shift for capitals and the upper symbols, Ctrl for
// control codes). Returns nothing for a character no single key gives.
std::optional<KeyEvent> KeyForCharacter(std::uint8_t character);

// Ctrl with the key of the character 64 above `code`, a control code below
// 32: Ctrl+@ gives 0, Ctrl+A 1, Ctrl+\ 28, Ctrl+_ 31.
KeyEvent ControlKey(std::uint8_t code);

// A key without a character (cursor block, function keys, ...).
constexpr KeyEvent ExtendedKey(std::uint8_t scan_code, std::uint8_t shift_state = kExtendedBit) {
  return KeyEvent{scan_code, shift_state, 0};
}

}  // namespace kelvor
