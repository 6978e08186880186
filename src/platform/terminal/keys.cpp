/*
 * Maps terminfo capability names and raw escape sequences to PC key events through two constant
 * tables built at compile time. Small helpers put together the scan code, shift state and
 * character of an event, and the plain cursor keys are named constants that both tables use, so
 * such a key is the same event whichever table supplies it. The two accessors at the end hand the
 * tables out as spans and leave looking up and matching to the caller. Nothing here changes at run
 * time, so no order of calls is needed.
 */
#include "platform/terminal/keys.h"

#include <array>
#include <cstdint>
#include <iterator>

namespace kelvor {
namespace {

// These three keep the extended bit beside the modifier, for the cursor block. Function keys take
// the bare modifier bits from kShiftState instead.
constexpr std::uint8_t kShiftExtended = kExtendedBit | kShiftBits;
constexpr std::uint8_t kCtrlExtended = kExtendedBit | kCtrlBit;
constexpr std::uint8_t kAltExtended = kExtendedBit | kAltBit;

// The values are used as numbers: Function indexes its two arrays with them and multiplies by them
// to find the F11/F12 pair. None must stay 0, and a new order here needs the same order in both
// arrays.
enum class Modifier { None, Shift, Ctrl, Alt };

// F1-F10 lie in a block of ten for each modifier; F11 and F12 came later and
// follow in pairs, in the same order of modifiers. The function keys come
// without the E0 prefix.
constexpr KeyEvent Function(int number, Modifier modifier = Modifier::None) {
  // One entry for each Modifier, in the order of the enum.
  constexpr std::array<std::uint8_t, 4> kFirstOfTen = {scan::kF1, scan::kShiftF1, scan::kCtrlF1,
                                                       scan::kAltF1};
  constexpr std::array<std::uint8_t, 4> kShiftState = {0, kShiftBits, kCtrlBit, kAltBit};
  const auto group = static_cast<int>(modifier);
  // Up to F10 the code counts on from the first key of the modifier's block. F11 and F12 step by
  // two codes for each modifier: with F11 at 133, Shift+F11 is 135 and Ctrl+F11 is 137. The number
  // is not checked, so it must be 1 to 12.
  const int scan_code = number <= 10 ? kFirstOfTen[static_cast<std::size_t>(group)] + number - 1
                                     : scan::kF11 + 2 * group + number - 11;
  return ExtendedKey(static_cast<std::uint8_t>(scan_code),
                     kShiftState[static_cast<std::size_t>(group)]);
}
// Checks the branch of pairs at its far end: 133 + 2 * 3 + 12 - 11 = 140.
static_assert(Function(12, Modifier::Alt).scan_code == 140);
// Checks the blocks of ten at their last key: Ctrl+F1 is 94, and 94 + 10 - 1 = 103.
static_assert(Function(10, Modifier::Ctrl).scan_code == 103);

// A keypad key shares its scan code with a cursor or editing key, so the character is what carries
// its meaning: the 7 has the code of Home together with '7'. The shift state stays 0, without the
// extended bit.
constexpr KeyEvent Keypad(std::uint8_t scan_code, char character) {
  return KeyEvent{scan_code, 0, static_cast<std::uint8_t>(character)};
}
// Shift changes the state alone; the scan code stays that of the plain key.
constexpr KeyEvent Shifted(std::uint8_t scan_code) {
  return ExtendedKey(scan_code, kShiftExtended);
}
// Sets the state but does not translate the code, so the caller must pass the code the key has
// with Ctrl, such as scan::kCtrlLeft and not scan::kLeft.
constexpr KeyEvent WithCtrl(std::uint8_t scan_code) {
  return ExtendedKey(scan_code, kCtrlExtended);
}
// As with Ctrl, the code passed in must already be the one for Alt.
constexpr KeyEvent WithAlt(std::uint8_t scan_code) {
  return ExtendedKey(scan_code, kAltExtended);
}

constexpr KeyEvent kUp = ExtendedKey(scan::kUp);
constexpr KeyEvent kDown = ExtendedKey(scan::kDown);
constexpr KeyEvent kLeft = ExtendedKey(scan::kLeft);
constexpr KeyEvent kRight = ExtendedKey(scan::kRight);
constexpr KeyEvent kHome = ExtendedKey(scan::kHome);
constexpr KeyEvent kEnd = ExtendedKey(scan::kEnd);
constexpr KeyEvent kPageUp = ExtendedKey(scan::kPageUp);
constexpr KeyEvent kPageDown = ExtendedKey(scan::kPageDown);
constexpr KeyEvent kInsert = ExtendedKey(scan::kInsert);
constexpr KeyEvent kDelete = ExtendedKey(scan::kDelete);
constexpr KeyEvent kBackspace{scan::kBackspace, 0, 8};
// Has Tab's scan code but character 0, so code that looks at the character alone does not see a
// Tab here.
constexpr KeyEvent kBackTab{scan::kTab, kShiftBits, 0};
// The extended bit marks this Enter as the keypad's; its character is the usual carriage return,
// 13.
constexpr KeyEvent kKeypadEnter{scan::kEnter, kExtendedBit, 13};

constexpr Modifier kShift = Modifier::Shift;
constexpr Modifier kCtrl = Modifier::Ctrl;
constexpr Modifier kAlt = Modifier::Alt;

// clang-format off
constexpr CapabilityKey kCapabilityKeys[] = {
  {"kcuu1", kUp}, {"kcud1", kDown}, {"kcub1", kLeft}, {"kcuf1", kRight},
  {"khome", kHome}, {"kend", kEnd}, {"kpp", kPageUp}, {"knp", kPageDown},
  {"kich1", kInsert}, {"kdch1", kDelete}, {"kbs", kBackspace}, {"kcbt", kBackTab},
  {"kent", kKeypadEnter},
  {"kf1", Function(1)}, {"kf2", Function(2)}, {"kf3", Function(3)}, {"kf4", Function(4)},
  {"kf5", Function(5)}, {"kf6", Function(6)}, {"kf7", Function(7)}, {"kf8", Function(8)},
  {"kf9", Function(9)}, {"kf10", Function(10)}, {"kf11", Function(11)}, {"kf12", Function(12)},
  // xterm numbers Shift+F1 as F13, Ctrl+F1 as F25, Alt+F1 as F49.
  {"kf13", Function(1, kShift)}, {"kf14", Function(2, kShift)}, {"kf15", Function(3, kShift)},
  {"kf16", Function(4, kShift)}, {"kf17", Function(5, kShift)}, {"kf18", Function(6, kShift)},
  {"kf19", Function(7, kShift)}, {"kf20", Function(8, kShift)}, {"kf21", Function(9, kShift)},
  {"kf22", Function(10, kShift)}, {"kf23", Function(11, kShift)}, {"kf24", Function(12, kShift)},
  {"kf25", Function(1, kCtrl)}, {"kf26", Function(2, kCtrl)}, {"kf27", Function(3, kCtrl)},
  {"kf28", Function(4, kCtrl)}, {"kf29", Function(5, kCtrl)}, {"kf30", Function(6, kCtrl)},
  {"kf31", Function(7, kCtrl)}, {"kf32", Function(8, kCtrl)}, {"kf33", Function(9, kCtrl)},
  {"kf34", Function(10, kCtrl)}, {"kf35", Function(11, kCtrl)}, {"kf36", Function(12, kCtrl)},
  {"kf49", Function(1, kAlt)}, {"kf50", Function(2, kAlt)}, {"kf51", Function(3, kAlt)},
  {"kf52", Function(4, kAlt)}, {"kf53", Function(5, kAlt)}, {"kf54", Function(6, kAlt)},
  {"kf55", Function(7, kAlt)}, {"kf56", Function(8, kAlt)}, {"kf57", Function(9, kAlt)},
  {"kf58", Function(10, kAlt)}, {"kf59", Function(11, kAlt)}, {"kf60", Function(12, kAlt)},
  // The cursor block with Shift.
  {"kri", Shifted(scan::kUp)}, {"kind", Shifted(scan::kDown)},
  {"kLFT", Shifted(scan::kLeft)}, {"kRIT", Shifted(scan::kRight)},
  {"kHOM", Shifted(scan::kHome)}, {"kEND", Shifted(scan::kEnd)},
  {"kPRV", Shifted(scan::kPageUp)}, {"kNXT", Shifted(scan::kPageDown)},
  {"kIC", Shifted(scan::kInsert)}, {"kDC", Shifted(scan::kDelete)},
  {"kUP", Shifted(scan::kUp)}, {"kDN", Shifted(scan::kDown)},
  // With Ctrl: the BIOS gives these their own numbers.
  {"kLFT5", WithCtrl(scan::kCtrlLeft)}, {"kRIT5", WithCtrl(scan::kCtrlRight)},
  {"kEND5", WithCtrl(scan::kCtrlEnd)}, {"kHOM5", WithCtrl(scan::kCtrlHome)},
  {"kUP5", WithCtrl(scan::kCtrlUp)}, {"kDN5", WithCtrl(scan::kCtrlDown)},
  {"kPRV5", WithCtrl(scan::kCtrlPageUp)}, {"kNXT5", WithCtrl(scan::kCtrlPageDown)},
  {"kIC5", WithCtrl(scan::kCtrlInsert)}, {"kDC5", WithCtrl(scan::kCtrlDelete)},
  // With Alt.
  {"kLFT3", WithAlt(scan::kAltLeft)}, {"kRIT3", WithAlt(scan::kAltRight)},
  {"kUP3", WithAlt(scan::kAltUp)}, {"kDN3", WithAlt(scan::kAltDown)},
  {"kHOM3", WithAlt(scan::kAltHome)}, {"kEND3", WithAlt(scan::kAltEnd)},
  {"kPRV3", WithAlt(scan::kAltPageUp)}, {"kNXT3", WithAlt(scan::kAltPageDown)},
  {"kIC3", WithAlt(scan::kAltInsert)}, {"kDC3", WithAlt(scan::kAltDelete)},
  // Keypad corners and centre, as the application keypad sends them.
  {"ka1", Keypad(scan::kHome, '7')}, {"ka3", Keypad(scan::kPageUp, '9')},
  {"kb2", Keypad(scan::kKeypad5, '5')}, {"kc1", Keypad(scan::kEnd, '1')},
  {"kc3", Keypad(scan::kPageDown, '3')},
};
// The editing keys, 48 function keys, 12 with Shift, 10 with Ctrl, 10 with
// Alt, 5 of the keypad: a row lost in an edit fails the build.
static_assert(std::size(kCapabilityKeys) == 13 + 48 + 12 + 10 + 10 + 5);

// No sequence appears twice and none is the beginning of another, so a complete one is unambiguous
// within this table; a new row should keep that. Several may give one key, as four do for Home.
// The numbers before '~' have gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23. In "1;5A"
// the second number is the modifier: 2 Shift, 3 Alt, 5 Ctrl. SS3 p to y are the digits 0 to 9 in
// order. Keypad slash and Enter do not go through Keypad because they need the extended bit.
constexpr SequenceKey kSequenceKeys[] = {
  // Cursor keys in normal and in application mode.
  {"\x1b[A", kUp}, {"\x1b[B", kDown}, {"\x1b[C", kRight}, {"\x1b[D", kLeft},
  {"\x1b[H", kHome}, {"\x1b[F", kEnd},
  {"\x1bOA", kUp}, {"\x1bOB", kDown}, {"\x1bOC", kRight}, {"\x1bOD", kLeft},
  {"\x1bOH", kHome}, {"\x1bOF", kEnd},
  // The editing block (VT220 style; tmux and rxvt use 1~/4~ and 7~/8~).
  {"\x1b[1~", kHome}, {"\x1b[4~", kEnd}, {"\x1b[7~", kHome}, {"\x1b[8~", kEnd},
  {"\x1b[2~", kInsert}, {"\x1b[3~", kDelete}, {"\x1b[5~", kPageUp}, {"\x1b[6~", kPageDown},
  {"\x1b[Z", kBackTab},
  // Function keys: SS3 P-S (xterm), CSI 11~-14~ (rxvt), CSI [A-[E (Linux console).
  {"\x1bOP", Function(1)}, {"\x1bOQ", Function(2)}, {"\x1bOR", Function(3)},
  {"\x1bOS", Function(4)},
  {"\x1b[11~", Function(1)}, {"\x1b[12~", Function(2)}, {"\x1b[13~", Function(3)},
  {"\x1b[14~", Function(4)},
  {"\x1b[[A", Function(1)}, {"\x1b[[B", Function(2)}, {"\x1b[[C", Function(3)},
  {"\x1b[[D", Function(4)}, {"\x1b[[E", Function(5)},
  {"\x1b[15~", Function(5)}, {"\x1b[17~", Function(6)}, {"\x1b[18~", Function(7)},
  {"\x1b[19~", Function(8)}, {"\x1b[20~", Function(9)}, {"\x1b[21~", Function(10)},
  {"\x1b[23~", Function(11)}, {"\x1b[24~", Function(12)},
  // Ctrl, Shift and Alt with the cursor keys (xterm's modifier parameter).
  {"\x1b[1;5A", WithCtrl(scan::kCtrlUp)}, {"\x1b[1;5B", WithCtrl(scan::kCtrlDown)},
  {"\x1b[1;5C", WithCtrl(scan::kCtrlRight)}, {"\x1b[1;5D", WithCtrl(scan::kCtrlLeft)},
  {"\x1b[1;5F", WithCtrl(scan::kCtrlEnd)}, {"\x1b[1;5H", WithCtrl(scan::kCtrlHome)},
  {"\x1b[1;2A", Shifted(scan::kUp)}, {"\x1b[1;2B", Shifted(scan::kDown)},
  {"\x1b[1;2C", Shifted(scan::kRight)}, {"\x1b[1;2D", Shifted(scan::kLeft)},
  {"\x1b[1;3A", WithAlt(scan::kAltUp)}, {"\x1b[1;3B", WithAlt(scan::kAltDown)},
  {"\x1b[1;3C", WithAlt(scan::kAltRight)}, {"\x1b[1;3D", WithAlt(scan::kAltLeft)},
  // The application keypad: digits, operators and Enter.
  {"\x1bOp", Keypad(scan::kInsert, '0')}, {"\x1bOq", Keypad(scan::kEnd, '1')},
  {"\x1bOr", Keypad(scan::kDown, '2')}, {"\x1bOs", Keypad(scan::kPageDown, '3')},
  {"\x1bOt", Keypad(scan::kLeft, '4')}, {"\x1bOu", Keypad(scan::kKeypad5, '5')},
  {"\x1bOv", Keypad(scan::kRight, '6')}, {"\x1bOw", Keypad(scan::kHome, '7')},
  {"\x1bOx", Keypad(scan::kUp, '8')}, {"\x1bOy", Keypad(scan::kPageUp, '9')},
  {"\x1bOk", Keypad(scan::kKeypadPlus, '+')}, {"\x1bOm", Keypad(scan::kKeypadMinus, '-')},
  {"\x1bOj", Keypad(scan::kKeypadStar, '*')}, {"\x1bOo", KeyEvent{scan::kSlash, kExtendedBit, '/'}},
  {"\x1bOn", Keypad(scan::kDelete, '.')}, {"\x1bOM", kKeypadEnter},
};
// 12 cursor keys, 9 editing keys, 21 function keys, 14 with modifiers and
// 16 keys of the keypad.
static_assert(std::size(kSequenceKeys) == 12 + 9 + 21 + 14 + 16);
// clang-format on

}  // namespace

// The span views a static array, so it stays valid for the whole run. A key does not identify a
// row: kri and kUP both give Shift+Up. The function key names jump from kf36 to kf49, so a row's
// position cannot be worked out from its number.
std::span<const CapabilityKey> CapabilityKeys() {
  return kCapabilityKeys;
}
// Also a view of static storage; the sequences include their leading Esc.
std::span<const SequenceKey> SequenceKeys() {
  return kSequenceKeys;
}

}  // namespace kelvor
