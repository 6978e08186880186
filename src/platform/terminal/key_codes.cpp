#include "platform/terminal/key_codes.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <string>

#include "platform/terminal/keys.h"

namespace kelvor {
namespace {

// Curses key codes of our own, for sequences the terminal description lacks.
constexpr int kFirstOwnKeyCode = 0x1000;

}  // namespace

std::map<int, KeyEvent> LearnKeyCodes() {
  std::map<int, KeyEvent> codes;
  for (const CapabilityKey& entry : CapabilityKeys()) {
    const std::string name(entry.capability);
    const char* sequence = tigetstr(name.c_str());
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
    if (const int code = key_defined(sequence); code > 0) codes.emplace(code, entry.key);
  }
  int next_code = kFirstOwnKeyCode;
  for (const SequenceKey& entry : SequenceKeys()) {
    const std::string sequence(entry.sequence);
    const int code = key_defined(sequence.c_str());
    if (code > 0) {
      codes.emplace(code, entry.key);
      continue;
    }
    if (code < 0) continue;  // a prefix of another key, or it has one
    while (has_key(next_code)) ++next_code;
    if (define_key(sequence.c_str(), next_code) == OK) codes.emplace(next_code++, entry.key);
  }
  return codes;
}

}  // namespace kelvor
