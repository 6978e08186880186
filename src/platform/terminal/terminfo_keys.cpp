#include "platform/terminal/terminfo_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <string>

#include "platform/terminal/keys.h"

namespace kelvor {

KeySequences LearnKeySequences() {
  KeySequences sequences;
  for (const CapabilityKey& entry : CapabilityKeys()) {
    const std::string name(entry.capability);
    const char* sequence = tigetstr(name.c_str());
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
    // Only escape sequences: a single byte (Backspace's 7Fh or 08h) is read
    // as the character it is.
    const std::string bytes(sequence);
    if (bytes.size() < 2 || bytes.front() != '\x1b') continue;
    sequences.emplace(bytes, entry.key);
  }
  for (const SequenceKey& entry : SequenceKeys()) {
    sequences.emplace(std::string(entry.sequence), entry.key);
  }
  return sequences;
}

}  // namespace kelvor
