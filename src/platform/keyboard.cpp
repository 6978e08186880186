#include "platform/keyboard.h"

#include <array>

namespace kelvor {
namespace {

struct LayoutKey {
  std::uint8_t scan_code;
  bool shifted;
};

// US layout: the key and whether Shift is held, for each printable ASCII code.
// clang-format off
constexpr std::array<LayoutKey, 95> kPrintable = {{
  {57, false},                                                  // ' '
  {2, true}, {40, true}, {4, true}, {5, true}, {6, true},       // ! " # $ %
  {8, true}, {40, false}, {10, true}, {11, true}, {9, true},    // & ' ( ) *
  {13, true}, {51, false}, {12, false}, {52, false}, {53, false},  // + , - . /
  {11, false}, {2, false}, {3, false}, {4, false}, {5, false},  // 0 1 2 3 4
  {6, false}, {7, false}, {8, false}, {9, false}, {10, false},  // 5 6 7 8 9
  {39, true}, {39, false}, {51, true}, {13, false}, {52, true}, // : ; < = >
  {53, true}, {3, true},                                        // ? @
  {30, true}, {48, true}, {46, true}, {32, true}, {18, true},   // A B C D E
  {33, true}, {34, true}, {35, true}, {23, true}, {36, true},   // F G H I J
  {37, true}, {38, true}, {50, true}, {49, true}, {24, true},   // K L M N O
  {25, true}, {16, true}, {19, true}, {31, true}, {20, true},   // P Q R S T
  {22, true}, {47, true}, {17, true}, {45, true}, {21, true},   // U V W X Y
  {44, true},                                                   // Z
  {26, false}, {43, false}, {27, false}, {7, true}, {12, true}, // [ \ ] ^ _
  {41, false},                                                  // `
  {30, false}, {48, false}, {46, false}, {32, false}, {18, false},  // a b c d e
  {33, false}, {34, false}, {35, false}, {23, false}, {36, false},  // f g h i j
  {37, false}, {38, false}, {50, false}, {49, false}, {24, false},  // k l m n o
  {25, false}, {16, false}, {19, false}, {31, false}, {20, false},  // p q r s t
  {22, false}, {47, false}, {17, false}, {45, false}, {21, false},  // u v w x y
  {44, false},                                                  // z
  {26, true}, {43, true}, {27, true}, {41, true},               // { | } ~
}};
// clang-format on

}  // namespace

std::optional<KeyEvent> KeyForCharacter(std::uint8_t character) {
  switch (character) {
    case 8:
      return KeyEvent{scan::kBackspace, 0, 8};
    case 9:
      return KeyEvent{scan::kTab, 0, 9};
    case 13:
      return KeyEvent{scan::kEnter, 0, 13};
    case 27:
      return KeyEvent{scan::kEsc, 0, 27};
    case 127:
      return KeyEvent{scan::kBackspace, kCtrlBit, 127};
    default:
      break;
  }
  if (character >= 32 && character < 127) {
    const LayoutKey key = kPrintable[character - 32];
    return KeyEvent{key.scan_code, key.shifted ? kShiftBits : std::uint8_t{0}, character};
  }
  if (character >= 1 && character <= 26) {
    return ControlKey(character);  // Ctrl with a letter
  }
  return std::nullopt;
}

KeyEvent ControlKey(std::uint8_t code) {
  const LayoutKey key = kPrintable[code + 64 - 32];
  return KeyEvent{key.scan_code, kCtrlBit, code};
}

}  // namespace kelvor
