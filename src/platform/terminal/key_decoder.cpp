#include "platform/terminal/key_decoder.h"

#include <iterator>

#include "platform/glyphs.h"

namespace kelvor {
namespace {

constexpr std::uint8_t kCtrlC = 3;
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCtrlL = 12;
constexpr std::uint8_t kCancel = 0x18;      // CAN
constexpr std::uint8_t kSubstitute = 0x1A;  // SUB
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kDelete = 0x7F;
constexpr std::size_t kX10ReportBytes = 6;  // CSI M and three bytes

constexpr KeyEvent kEsc{scan::kEsc, 0, 27};
constexpr KeyEvent kBackspace{scan::kBackspace, 0, 8};

// The control codes of Ctrl with a key that is no letter: Ctrl+2 (Ctrl+@),
// Ctrl+backslash, Ctrl+], Ctrl+6 (Ctrl+^) and Ctrl+- (Ctrl+_).
bool IsControlSymbol(char32_t character) {
  return character == 0 || (character >= 28 && character <= 31);
}

bool IsParameterOrIntermediate(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x3F;
}
bool IsFinalByte(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
bool IsCancel(std::uint8_t byte) {
  return byte == kCancel || byte == kSubstitute;
}

}  // namespace

KeySequences TableKeySequences() {
  KeySequences sequences;
  for (const SequenceKey& entry : SequenceKeys()) {
    sequences.emplace(std::string(entry.sequence), entry.key);
  }
  return sequences;
}

void KeyDecoder::Enter(State state) {
  state_ = state;
  sequence_has_bytes_ = false;
  quiet_since_.reset();
  if (state == State::Ground) {
    held_overflowed_ = false;
    held_.clear();
    matching_ = false;
    match_.reset();
  }
}

void KeyDecoder::Key(const KeyEvent& key, DecodedInput& out) {
  out.keys.push_back(key);
  in_bad_run_ = false;
}

void KeyDecoder::NoCharacter(DecodedInput& out) {
  if (!in_bad_run_) out.keys.push_back(kKeyWithoutUse);
  in_bad_run_ = true;
}

void KeyDecoder::Bytes(std::string_view bytes, Clock::time_point now, DecodedInput& out) {
  now_ = now;
  for (const char byte : bytes) Byte(static_cast<std::uint8_t>(byte), out);
}

void KeyDecoder::Refeed(std::string_view bytes, DecodedInput& out) {
  for (const char byte : bytes) Byte(static_cast<std::uint8_t>(byte), out);
}

void KeyDecoder::Byte(std::uint8_t byte, DecodedInput& out) {
  quiet_since_.reset();
  if (state_ == State::Ground) {
    Ground(byte, out);
    return;
  }
  // The break gets through whatever was held.
  if (byte == kCtrlC) {
    Enter(State::Ground);
    Ground(byte, out);
    return;
  }
  // A long answer (a clipboard's, a font's) is still an answer: past the cap
  // its bytes are only followed to its end, never kept.
  if (held_.size() < kMaxHeldSequence) {
    held_.push_back(static_cast<char>(byte));
  } else {
    held_overflowed_ = true;
  }
  if (matching_) {
    MatchKey(out);
  } else {
    Held(byte, out);
  }
}

void KeyDecoder::Ground(std::uint8_t byte, DecodedInput& out) {
  // A character that has begun takes the bytes that may go on with it; a
  // control byte ends it unfinished.
  const bool for_characters =
      characters_.Pending() ? byte >= 0x20 && byte != kDelete : byte >= 0x80;
  if (for_characters) {
    Character(byte, out);
    return;
  }
  if (characters_.Pending()) {
    characters_.Drop();
    NoCharacter(out);
  }
  if (byte == kEscape) {
    StartSequence();
    return;
  }
  if (byte == kCtrlL) {
    out.repaint = true;
    return;
  }
  if (byte == kSubstitute && source_ == InputSource::Terminal) {
    out.stop = true;  // Ctrl+Z; from a pipe it is only a key
    return;
  }
  Typed(byte, out);
}

void KeyDecoder::Character(std::uint8_t byte, DecodedInput& out) {
  char32_t character = 0;
  switch (characters_.Byte(byte, character)) {
    case CharacterDecoder::Result::Character:
      Typed(character, out);
      return;
    case CharacterDecoder::Result::Pending:
      return;
    case CharacterDecoder::Result::Invalid:
      NoCharacter(out);
      return;
    case CharacterDecoder::Result::InvalidBefore:
      NoCharacter(out);
      Ground(byte, out);
      return;
  }
}

void KeyDecoder::Typed(char32_t character, DecodedInput& out) {
  if (character == kLineFeed) {
    // A line end from a pipe is the Enter key; a terminal sends 10 only for
    // Ctrl+Enter.
    Key(source_ == InputSource::Pipe ? KeyEvent{scan::kEnter, 0, 13}
                                     : KeyEvent{scan::kEnter, kCtrlBit, 10},
        out);
    return;
  }
  if (character == kDelete) {
    Key(kBackspace, out);  // what terminals send for Backspace
    return;
  }
  if (IsControlSymbol(character)) {
    Key(ControlKey(static_cast<std::uint8_t>(character)), out);
    return;
  }
  std::optional<KeyEvent> key;
  if (character < 128) {
    key = KeyForCharacter(static_cast<std::uint8_t>(character));
  } else if (const auto code = UpperCodeForGlyph(character)) {
    key = KeyEvent{0, 0, *code};
  }
  Key(key.value_or(kKeyWithoutUse), out);
}

void KeyDecoder::StartSequence() {
  Enter(State::Escape);
  held_.assign(1, static_cast<char>(kEscape));
  const auto found = sequences_.lower_bound(held_);
  matching_ = found != sequences_.end() && found->first.starts_with(held_);
}

void KeyDecoder::MatchKey(DecodedInput& out) {
  const auto found = sequences_.lower_bound(held_);
  const bool exact = found != sequences_.end() && found->first == held_;
  const auto next = exact ? std::next(found) : found;
  const bool longer = next != sequences_.end() && next->first.starts_with(held_);
  if (exact && !longer) {
    const KeyEvent key = found->second;
    Enter(State::Ground);
    Key(key, out);
    return;
  }
  if (exact) match_ = {found->second, held_.size()};
  if (!longer) LeaveKeys(out);
}

void KeyDecoder::LeaveKeys(DecodedInput& out) {
  const std::string bytes = std::move(held_);
  if (match_) {
    // The longest key found comes first; what followed it is read anew.
    const auto [key, length] = *match_;
    Enter(State::Ground);
    Key(key, out);
    Refeed(std::string_view(bytes).substr(length), out);
    return;
  }
  // Read as an escape sequence alone, from its Esc on.
  Enter(State::Escape);
  held_.assign(1, static_cast<char>(kEscape));
  matching_ = false;
  match_.reset();
  Refeed(std::string_view(bytes).substr(1), out);
}

void KeyDecoder::Held(std::uint8_t byte, DecodedInput& out) {
  switch (state_) {
    case State::Ground:
      Ground(byte, out);
      return;
    case State::Escape:
      Escape(byte, out);
      return;
    case State::Csi:
    case State::Ss3:
      if (IsParameterOrIntermediate(byte)) {
        sequence_has_bytes_ = true;
      } else if (IsFinalByte(byte)) {
        if (state_ == State::Csi) {
          ControlSequenceEnds(out);
        } else {
          Enter(State::Ground);  // an unknown sequence ends here, unseen
        }
      } else if (IsCancel(byte)) {
        Enter(State::Ground);
      } else {
        Enter(State::Ground);
        Ground(byte, out);
      }
      return;
    case State::String:
      if (byte == kBell || IsCancel(byte)) {
        Enter(State::Ground);
      } else if (byte == kEscape) {
        state_ = State::StringEscape;
      } else {
        sequence_has_bytes_ = true;
      }
      return;
    case State::StringEscape:
      if (byte == '\\') {
        Enter(State::Ground);
        return;
      }
      // Not the string terminator: the string ends, and the Esc begins a new
      // sequence.
      state_ = State::String;
      EndHeld(out);
      StartSequence();
      Byte(byte, out);
      return;
    case State::X10:
      if (byte < 0x20) {
        // Not a report after all: its bytes are never below 32.
        Enter(State::Ground);
        Ground(byte, out);
      } else if (held_.size() == kX10ReportBytes) {
        const auto event = X10MouseReport(std::string_view(held_).substr(3), now_, mouse_);
        Enter(State::Ground);
        if (event) out.mouse.push_back(*event);
      }
      return;
  }
}

void KeyDecoder::Escape(std::uint8_t byte, DecodedInput& out) {
  if (byte == '[') {
    state_ = State::Csi;
  } else if (byte == 'O') {
    state_ = State::Ss3;
  } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
    state_ = State::String;  // OSC, DCS, SOS, PM, APC: up to BEL or ST
    string_introducer_ = byte;
  } else if (byte == kEscape) {
    Key(kEsc, out);  // Esc pressed twice
    StartSequence();
  } else if (byte > ' ' && byte < kDelete) {
    Enter(State::Ground);
    AltCharacter(byte, out);
  } else {
    Enter(State::Ground);
    Key(kEsc, out);
    Ground(byte, out);
  }
}

void KeyDecoder::ControlSequenceEnds(DecodedInput& out) {
  if (held_overflowed_) {
    Enter(State::Ground);  // too long for any report: it ends here unseen
    return;
  }
  const std::string_view sequence = held_;
  const char final = sequence.back();
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  if (parameters.empty() && final == 'M') {
    state_ = State::X10;  // three bytes of the report follow
    return;
  }
  std::optional<MouseEvent> event;
  if (parameters.starts_with('<') && (final == 'M' || final == 'm')) {
    event = SgrMouseReport(parameters.substr(1), final == 'm', now_, mouse_);
  }
  // Everything else ends here unseen: bracketed paste marks, focus reports,
  // cursor position and device attribute answers, and sequences nobody knows.
  Enter(State::Ground);
  if (event) out.mouse.push_back(*event);
}

void KeyDecoder::EndHeld(DecodedInput& out) {
  if (matching_) {
    LeaveKeys(out);
    return;
  }
  const State held = state_;
  // An introducer with nothing after it was typed: the Alt key of its character.
  const bool alone = !sequence_has_bytes_;
  Enter(State::Ground);
  switch (held) {
    case State::Ground:
    case State::X10:  // a report cut short
      return;
    case State::Escape:
      Key(kEsc, out);
      return;
    case State::Csi:
    case State::Ss3:
      if (alone) AltCharacter(held == State::Csi ? U'[' : U'O', out);
      return;
    case State::String:
    case State::StringEscape:
      if (alone) AltCharacter(string_introducer_, out);
      if (held == State::StringEscape) Key(kEsc, out);
      return;
  }
}

void KeyDecoder::EndOfInput(Clock::time_point now, DecodedInput& out) {
  if (state_ == State::Ground && !characters_.Pending()) {
    in_bad_run_ = false;  // the next bytes that are no character beep again
    return;
  }
  if (!quiet_since_) quiet_since_ = now;
  if (now - *quiet_since_ < kEscapePause) return;
  EndOfBytes(out);
}

void KeyDecoder::EndOfBytes(DecodedInput& out) {
  while (state_ != State::Ground || characters_.Pending()) {
    if (state_ != State::Ground) {
      EndHeld(out);
    } else {
      characters_.Drop();
      NoCharacter(out);
    }
  }
  quiet_since_.reset();
  in_bad_run_ = false;
}

KeyDecoder::Clock::time_point KeyDecoder::PauseEnds() const {
  if (!quiet_since_) return Clock::time_point::max();
  return *quiet_since_ + kEscapePause;
}

void KeyDecoder::AltCharacter(char32_t character, DecodedInput& out) {
  const auto key = KeyForCharacter(static_cast<std::uint8_t>(character));
  if (!key) return;
  std::uint8_t scan_code = key->scan_code;
  // The BIOS numbers Alt with the top row apart: Alt+1 .. Alt+= are 120-131.
  if (scan_code >= scan::kDigit1 && scan_code <= scan::kDigit1 + 11) {
    scan_code = static_cast<std::uint8_t>(scan_code - scan::kDigit1 + scan::kAltDigit1);
  }
  Key(KeyEvent{scan_code, static_cast<std::uint8_t>(key->shift_state | kAltBit), 0}, out);
}

}  // namespace kelvor
