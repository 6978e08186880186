#include "platform/terminal/keys.h"

#include <array>
#include <optional>

#include "platform/terminal/glyphs.h"

namespace kelvor {
namespace {

constexpr std::uint8_t kShiftExtended = kExtendedBit | kShiftBits;
constexpr std::uint8_t kCtrlExtended = kExtendedBit | kCtrlBit;
constexpr std::uint8_t kAltExtended = kExtendedBit | kAltBit;

// The function keys come without the E0 prefix.
constexpr KeyEvent Function(std::uint8_t scan_code, std::uint8_t shift = 0) {
  return ExtendedKey(scan_code, shift);
}
constexpr KeyEvent Keypad(std::uint8_t scan_code, char character) {
  return KeyEvent{scan_code, 0, static_cast<std::uint8_t>(character)};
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
constexpr KeyEvent kBackTab{scan::kTab, kShiftBits, 0};
constexpr KeyEvent kKeypadEnter{scan::kEnter, kExtendedBit, 13};
constexpr KeyEvent kEsc{scan::kEsc, 0, 27};

// The BIOS numbers of F1-F12 alone and with Shift, Ctrl and Alt.
constexpr std::array<std::uint8_t, 12> kF = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134};
constexpr std::array<std::uint8_t, 12> kShiftF = {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136};
constexpr std::array<std::uint8_t, 12> kCtrlF = {94,  95,  96,  97,  98,  99,
                                                 100, 101, 102, 103, 137, 138};
constexpr std::array<std::uint8_t, 12> kAltF = {104, 105, 106, 107, 108, 109,
                                                110, 111, 112, 113, 139, 140};

// clang-format off
constexpr CapabilityKey kCapabilityKeys[] = {
  {"kcuu1", kUp}, {"kcud1", kDown}, {"kcub1", kLeft}, {"kcuf1", kRight},
  {"khome", kHome}, {"kend", kEnd}, {"kpp", kPageUp}, {"knp", kPageDown},
  {"kich1", kInsert}, {"kdch1", kDelete}, {"kbs", kBackspace}, {"kcbt", kBackTab},
  {"kent", kKeypadEnter},
  {"kf1", Function(kF[0])}, {"kf2", Function(kF[1])}, {"kf3", Function(kF[2])},
  {"kf4", Function(kF[3])}, {"kf5", Function(kF[4])}, {"kf6", Function(kF[5])},
  {"kf7", Function(kF[6])}, {"kf8", Function(kF[7])}, {"kf9", Function(kF[8])},
  {"kf10", Function(kF[9])}, {"kf11", Function(kF[10])}, {"kf12", Function(kF[11])},
  // xterm numbers Shift+F1 as F13, Ctrl+F1 as F25, Alt+F1 as F49.
  {"kf13", Function(kShiftF[0], kShiftBits)}, {"kf14", Function(kShiftF[1], kShiftBits)},
  {"kf15", Function(kShiftF[2], kShiftBits)}, {"kf16", Function(kShiftF[3], kShiftBits)},
  {"kf17", Function(kShiftF[4], kShiftBits)}, {"kf18", Function(kShiftF[5], kShiftBits)},
  {"kf19", Function(kShiftF[6], kShiftBits)}, {"kf20", Function(kShiftF[7], kShiftBits)},
  {"kf21", Function(kShiftF[8], kShiftBits)}, {"kf22", Function(kShiftF[9], kShiftBits)},
  {"kf23", Function(kShiftF[10], kShiftBits)}, {"kf24", Function(kShiftF[11], kShiftBits)},
  {"kf25", Function(kCtrlF[0], kCtrlBit)}, {"kf26", Function(kCtrlF[1], kCtrlBit)},
  {"kf27", Function(kCtrlF[2], kCtrlBit)}, {"kf28", Function(kCtrlF[3], kCtrlBit)},
  {"kf29", Function(kCtrlF[4], kCtrlBit)}, {"kf30", Function(kCtrlF[5], kCtrlBit)},
  {"kf31", Function(kCtrlF[6], kCtrlBit)}, {"kf32", Function(kCtrlF[7], kCtrlBit)},
  {"kf33", Function(kCtrlF[8], kCtrlBit)}, {"kf34", Function(kCtrlF[9], kCtrlBit)},
  {"kf35", Function(kCtrlF[10], kCtrlBit)}, {"kf36", Function(kCtrlF[11], kCtrlBit)},
  {"kf49", Function(kAltF[0], kAltBit)}, {"kf50", Function(kAltF[1], kAltBit)},
  {"kf51", Function(kAltF[2], kAltBit)}, {"kf52", Function(kAltF[3], kAltBit)},
  {"kf53", Function(kAltF[4], kAltBit)}, {"kf54", Function(kAltF[5], kAltBit)},
  {"kf55", Function(kAltF[6], kAltBit)}, {"kf56", Function(kAltF[7], kAltBit)},
  {"kf57", Function(kAltF[8], kAltBit)}, {"kf58", Function(kAltF[9], kAltBit)},
  {"kf59", Function(kAltF[10], kAltBit)}, {"kf60", Function(kAltF[11], kAltBit)},
  // The cursor block with Shift.
  {"kri", ExtendedKey(scan::kUp, kShiftExtended)}, {"kind", ExtendedKey(scan::kDown, kShiftExtended)},
  {"kLFT", ExtendedKey(scan::kLeft, kShiftExtended)}, {"kRIT", ExtendedKey(scan::kRight, kShiftExtended)},
  {"kHOM", ExtendedKey(scan::kHome, kShiftExtended)}, {"kEND", ExtendedKey(scan::kEnd, kShiftExtended)},
  {"kPRV", ExtendedKey(scan::kPageUp, kShiftExtended)},
  {"kNXT", ExtendedKey(scan::kPageDown, kShiftExtended)},
  {"kIC", ExtendedKey(scan::kInsert, kShiftExtended)}, {"kDC", ExtendedKey(scan::kDelete, kShiftExtended)},
  {"kUP", ExtendedKey(scan::kUp, kShiftExtended)}, {"kDN", ExtendedKey(scan::kDown, kShiftExtended)},
  // With Ctrl: the BIOS gives these their own numbers.
  {"kLFT5", ExtendedKey(scan::kCtrlLeft, kCtrlExtended)},
  {"kRIT5", ExtendedKey(scan::kCtrlRight, kCtrlExtended)},
  {"kEND5", ExtendedKey(scan::kCtrlEnd, kCtrlExtended)},
  {"kHOM5", ExtendedKey(scan::kCtrlHome, kCtrlExtended)},
  {"kUP5", ExtendedKey(141, kCtrlExtended)}, {"kDN5", ExtendedKey(145, kCtrlExtended)},
  {"kPRV5", ExtendedKey(132, kCtrlExtended)}, {"kNXT5", ExtendedKey(118, kCtrlExtended)},
  {"kIC5", ExtendedKey(146, kCtrlExtended)}, {"kDC5", ExtendedKey(147, kCtrlExtended)},
  // With Alt.
  {"kLFT3", ExtendedKey(155, kAltExtended)}, {"kRIT3", ExtendedKey(157, kAltExtended)},
  {"kUP3", ExtendedKey(152, kAltExtended)}, {"kDN3", ExtendedKey(160, kAltExtended)},
  {"kHOM3", ExtendedKey(151, kAltExtended)}, {"kEND3", ExtendedKey(159, kAltExtended)},
  {"kPRV3", ExtendedKey(153, kAltExtended)}, {"kNXT3", ExtendedKey(161, kAltExtended)},
  {"kIC3", ExtendedKey(162, kAltExtended)}, {"kDC3", ExtendedKey(163, kAltExtended)},
  // Keypad corners and centre, as the application keypad sends them.
  {"ka1", Keypad(71, '7')}, {"ka3", Keypad(73, '9')}, {"kb2", Keypad(76, '5')},
  {"kc1", Keypad(79, '1')}, {"kc3", Keypad(81, '3')},
};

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
  {"\x1bOP", Function(kF[0])}, {"\x1bOQ", Function(kF[1])},
  {"\x1bOR", Function(kF[2])}, {"\x1bOS", Function(kF[3])},
  {"\x1b[11~", Function(kF[0])}, {"\x1b[12~", Function(kF[1])},
  {"\x1b[13~", Function(kF[2])}, {"\x1b[14~", Function(kF[3])},
  {"\x1b[[A", Function(kF[0])}, {"\x1b[[B", Function(kF[1])}, {"\x1b[[C", Function(kF[2])},
  {"\x1b[[D", Function(kF[3])}, {"\x1b[[E", Function(kF[4])},
  {"\x1b[15~", Function(kF[4])}, {"\x1b[17~", Function(kF[5])}, {"\x1b[18~", Function(kF[6])},
  {"\x1b[19~", Function(kF[7])}, {"\x1b[20~", Function(kF[8])}, {"\x1b[21~", Function(kF[9])},
  {"\x1b[23~", Function(kF[10])}, {"\x1b[24~", Function(kF[11])},
  // Ctrl, Shift and Alt with the cursor keys (xterm's modifier parameter).
  {"\x1b[1;5A", ExtendedKey(141, kCtrlExtended)}, {"\x1b[1;5B", ExtendedKey(145, kCtrlExtended)},
  {"\x1b[1;5C", ExtendedKey(scan::kCtrlRight, kCtrlExtended)},
  {"\x1b[1;5D", ExtendedKey(scan::kCtrlLeft, kCtrlExtended)},
  {"\x1b[1;5F", ExtendedKey(scan::kCtrlEnd, kCtrlExtended)},
  {"\x1b[1;5H", ExtendedKey(scan::kCtrlHome, kCtrlExtended)},
  {"\x1b[1;2A", ExtendedKey(scan::kUp, kShiftExtended)},
  {"\x1b[1;2B", ExtendedKey(scan::kDown, kShiftExtended)},
  {"\x1b[1;2C", ExtendedKey(scan::kRight, kShiftExtended)},
  {"\x1b[1;2D", ExtendedKey(scan::kLeft, kShiftExtended)},
  {"\x1b[1;3A", ExtendedKey(152, kAltExtended)}, {"\x1b[1;3B", ExtendedKey(160, kAltExtended)},
  {"\x1b[1;3C", ExtendedKey(157, kAltExtended)}, {"\x1b[1;3D", ExtendedKey(155, kAltExtended)},
  // The application keypad: digits, operators and Enter.
  {"\x1bOp", Keypad(82, '0')}, {"\x1bOq", Keypad(79, '1')}, {"\x1bOr", Keypad(80, '2')},
  {"\x1bOs", Keypad(81, '3')}, {"\x1bOt", Keypad(75, '4')}, {"\x1bOu", Keypad(76, '5')},
  {"\x1bOv", Keypad(77, '6')}, {"\x1bOw", Keypad(71, '7')}, {"\x1bOx", Keypad(72, '8')},
  {"\x1bOy", Keypad(73, '9')},
  {"\x1bOk", Keypad(78, '+')}, {"\x1bOm", Keypad(74, '-')}, {"\x1bOj", Keypad(55, '*')},
  {"\x1bOo", KeyEvent{53, kExtendedBit, '/'}}, {"\x1bOn", Keypad(83, '.')},
  {"\x1bOM", kKeypadEnter},
};
// clang-format on

// Ctrl with the keys whose control codes are not letters.
std::optional<KeyEvent> ControlSymbolKey(char32_t character) {
  switch (character) {
    case 0:
      return KeyEvent{3, kCtrlBit, 0};  // Ctrl+2 (Ctrl+@)
    case 28:
      return KeyEvent{43, kCtrlBit, 28};  // Ctrl+backslash
    case 29:
      return KeyEvent{27, kCtrlBit, 29};  // Ctrl+]
    case 30:
      return KeyEvent{7, kCtrlBit, 30};  // Ctrl+6
    case 31:
      return KeyEvent{12, kCtrlBit, 31};  // Ctrl+-
    default:
      return std::nullopt;
  }
}

constexpr char32_t kCtrlC = 3;
constexpr char32_t kCancel = 0x18;      // CAN
constexpr char32_t kSubstitute = 0x1A;  // SUB

bool IsCsiParameterOrIntermediate(char32_t character) {
  return character >= 0x20 && character <= 0x3F;
}
bool IsFinalByte(char32_t character) {
  return character >= 0x40 && character <= 0x7E;
}

}  // namespace

std::span<const CapabilityKey> CapabilityKeys() {
  return kCapabilityKeys;
}
std::span<const SequenceKey> SequenceKeys() {
  return kSequenceKeys;
}

void KeyDecoder::Enter(State state) {
  state_ = state;
  sequence_has_bytes_ = false;
  quiet_since_.reset();
  if (state == State::Ground) held_bytes_ = 0;
}

void KeyDecoder::KeyCode(int code, std::vector<KeyEvent>& keys) {
  // Curses knew the sequence: a new Esc, so whatever was held has ended.
  EndHeld(keys);
  if (const auto found = key_codes_.find(code); found != key_codes_.end()) {
    keys.push_back(found->second);
  }
}

void KeyDecoder::Character(char32_t character, std::vector<KeyEvent>& keys) {
  if (state_ == State::Ground) {
    Ground(character, keys);
    return;
  }
  quiet_since_.reset();
  if (character == kCtrlC) {
    // The break gets through whatever was held.
    Enter(State::Ground);
    Ground(character, keys);
    return;
  }
  if (++held_bytes_ > kMaxHeldSequence) {
    Enter(State::Ground);
    Ground(character, keys);
    return;
  }
  Held(character, keys);
}

void KeyDecoder::Held(char32_t character, std::vector<KeyEvent>& keys) {
  const bool cancel = character == kCancel || character == kSubstitute;
  switch (state_) {
    case State::Ground:
      Ground(character, keys);
      return;
    case State::Escape:
      Escape(character, keys);
      return;
    case State::Csi:
    case State::Ss3:
      if (IsCsiParameterOrIntermediate(character)) {
        sequence_has_bytes_ = true;
      } else if (IsFinalByte(character) || cancel) {
        Enter(State::Ground);  // an unknown sequence ends here, unseen
      } else {
        Enter(State::Ground);
        Ground(character, keys);
      }
      return;
    case State::String:
      if (character == 7 || cancel) {
        Enter(State::Ground);
      } else if (character == 27) {
        state_ = State::StringEscape;
      } else {
        sequence_has_bytes_ = true;
      }
      return;
    case State::StringEscape:
      if (character == '\\') {
        Enter(State::Ground);
        return;
      }
      // Not the string terminator: the string ends, and the Esc begins a new
      // sequence.
      state_ = State::String;
      EndHeld(keys);
      Ground(27, keys);
      Character(character, keys);
      return;
  }
}

void KeyDecoder::Escape(char32_t character, std::vector<KeyEvent>& keys) {
  if (character == '[') {
    Enter(State::Csi);
  } else if (character == 'O') {
    Enter(State::Ss3);
  } else if (character == ']' || character == 'P' || character == 'X' || character == '^' ||
             character == '_') {
    Enter(State::String);  // OSC, DCS, SOS, PM, APC: up to BEL or ST
    string_introducer_ = character;
  } else if (character == 27) {
    keys.push_back(kEsc);  // Esc pressed twice
    held_bytes_ = 1;
  } else if (character > 32 && character < 127) {
    Enter(State::Ground);
    AltCharacter(character, keys);
  } else {
    keys.push_back(kEsc);
    Enter(State::Ground);
    Ground(character, keys);
  }
}

void KeyDecoder::EndHeld(std::vector<KeyEvent>& keys) {
  const State held = state_;
  // An introducer with nothing after it was typed: the Alt key of its character.
  const bool alone = !sequence_has_bytes_;
  Enter(State::Ground);
  switch (held) {
    case State::Ground:
      return;
    case State::Escape:
      keys.push_back(kEsc);
      return;
    case State::Csi:
    case State::Ss3:
      if (alone) AltCharacter(held == State::Csi ? U'[' : U'O', keys);
      return;
    case State::String:
    case State::StringEscape:
      if (alone) AltCharacter(string_introducer_, keys);
      if (held == State::StringEscape) keys.push_back(kEsc);
      return;
  }
}

void KeyDecoder::EndOfInput(Clock::time_point now, std::vector<KeyEvent>& keys) {
  if (state_ == State::Ground) return;
  // After an Esc, curses has already waited its Esc delay for the rest of a
  // sequence, so an Esc or a bare introducer here was typed alone. Anything
  // longer may still be on its way, unless the input stays quiet as long.
  const bool curses_waited =
      state_ == State::Escape || state_ == State::StringEscape ||
      ((state_ == State::Csi || state_ == State::Ss3) && !sequence_has_bytes_);
  if (!curses_waited) {
    if (!quiet_since_) quiet_since_ = now;
    if (now - *quiet_since_ < kEscapePause) return;
  }
  EndHeld(keys);
}

KeyDecoder::Clock::time_point KeyDecoder::PauseEnds() const {
  if (!quiet_since_) return Clock::time_point::max();
  return *quiet_since_ + kEscapePause;
}

void KeyDecoder::Ground(char32_t character, std::vector<KeyEvent>& keys) {
  if (character == 27) {
    Enter(State::Escape);
    held_bytes_ = 1;
    return;
  }
  if (character == 10) {
    // A line end from a pipe is the Enter key; a terminal sends 10 only for
    // Ctrl+Enter.
    keys.push_back(source_ == InputSource::Pipe ? KeyEvent{scan::kEnter, 0, 13}
                                                : KeyEvent{scan::kEnter, kCtrlBit, 10});
    return;
  }
  if (character == 127) {
    keys.push_back(kBackspace);  // what terminals send for Backspace
    return;
  }
  if (const auto control = ControlSymbolKey(character)) {
    keys.push_back(*control);
    return;
  }
  std::optional<KeyEvent> key;
  if (character < 128) {
    key = KeyForCharacter(static_cast<std::uint8_t>(character));
  } else if (const auto code = UpperCodeForGlyph(character)) {
    key = KeyEvent{0, 0, *code};
  }
  keys.push_back(key.value_or(kKeyWithoutUse));
}

void KeyDecoder::AltCharacter(char32_t character, std::vector<KeyEvent>& keys) {
  const auto key = KeyForCharacter(static_cast<std::uint8_t>(character));
  if (!key) return;
  std::uint8_t scan_code = key->scan_code;
  // The BIOS numbers Alt with the top row apart: Alt+1 .. Alt+= are 120-131.
  if (scan_code >= 2 && scan_code <= 13) scan_code = static_cast<std::uint8_t>(scan_code + 118);
  keys.push_back(KeyEvent{scan_code, static_cast<std::uint8_t>(key->shift_state | kAltBit), 0});
}

}  // namespace kelvor
