// Feeds the key decoder as the terminal's reads would: each string one read
// at one moment, kPause for a quiet spell as long as the Esc delay, and a
// pause after the last, so nothing stays held.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace kelvor::test {

inline const std::string kPause("\0<pause>", 8);

inline constexpr KeyEvent kEsc{1, 0, 27};
inline constexpr KeyEvent kUp{72, 0x80, 0};
inline constexpr KeyEvent kCtrlC{46, 4, 3};
inline constexpr KeyEvent kEnter{28, 0, 13};
inline constexpr KeyEvent kFour{5, 0, '4'};

using Script = std::vector<std::string>;

inline DecodedInput DecodeWith(const KeySequences& sequences, const Script& reads,
                               const char* codeset, InputSource source = InputSource::Terminal) {
  KeyDecoder decoder(sequences, CharacterDecoder(codeset), source);
  DecodedInput out;
  KeyDecoder::Clock::time_point now{};
  const auto pause = [&] {
    decoder.EndOfInput(now, out);
    now += kEscapePause;
    decoder.EndOfInput(now, out);
  };
  for (const std::string& read : reads) {
    if (read == kPause) {
      pause();
      continue;
    }
    decoder.Bytes(read, now, out);
    decoder.EndOfInput(now, out);
  }
  pause();
  return out;
}

// The table's sequences, and xterm's Shift+F3, which looks like a cursor
// position answer.
inline KeySequences TestSequences() {
  KeySequences sequences = TableKeySequences();
  sequences.emplace("\x1b[1;2R", KeyEvent{86, 3, 0});
  return sequences;
}

inline DecodedInput Decode(const Script& reads, const char* codeset = "UTF-8",
                           InputSource source = InputSource::Terminal) {
  return DecodeWith(TestSequences(), reads, codeset, source);
}

}  // namespace kelvor::test
