// Which PC key each terminal key is: by its terminfo capability, or by the
// sequence terminals send for it where a description lacks it.
#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <string_view>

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

// CSI and SS3 forms that a terminal description may lack; the description's
// own sequences come first where they differ.
std::span<const SequenceKey> SequenceKeys();

enum class InputSource { Terminal, Pipe };

// How long input must stay quiet before a held sequence is taken as typed by
// a person (a lone Esc, Alt with a letter) or as cut short.
inline constexpr std::chrono::milliseconds kEscapePause{25};
// A sequence held longer than this is nobody's key and nobody's answer.
inline constexpr std::size_t kMaxHeldSequence = 256;

// A character code page 437 has no place for, or bytes that are no character
// at all: no scan code, no character. Nothing takes it, and the line entry
// beeps at it as at any key without a use.
inline constexpr KeyEvent kKeyWithoutUse{0, 0, 0};

}  // namespace kelvor
