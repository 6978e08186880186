/*
 * Turns console keys and mouse events into the single key code a loop acts on, with a key
 * requested by the mouse going first.
 */
#include "chooser/navigation.h"
#include "platform/capitals.h"

namespace kelvor {

short ReadKeyCode(Console& console, std::optional<MouseEvent>* mouse) {
  while (true) {
    const std::string key = console.ReadKeyNoWait();
    // The second character holds the scan code; negating it keeps 72 (Up) apart from the letter H.
    if (key.size() == 2) return static_cast<short>(-static_cast<unsigned char>(key[1]));
    if (key.size() == 1) return static_cast<short>(static_cast<unsigned char>(key[0]));
    if (auto event = console.TakeMouseEvent()) {
      if (mouse == nullptr) continue;
      *mouse = event;
      return 0;
    }
    console.WaitForInput();
  }
}

short ReadChooserInput(ChooserState& state, Console& console, std::optional<MouseEvent>& mouse) {
  mouse.reset();
  // The request is cleared as it is taken, so it acts once.
  if (state.pending_key) {
    const short code = *state.pending_key;
    state.pending_key.reset();
    return code;
  }
  return ReadKeyCode(console, &mouse);
}

bool IsTypeAheadKey(short code) {
  return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
         (code >= 'a' && code <= 'z');
}

char TypeAheadLetter(short code) {
  return Capital(static_cast<char>(code));
}

}  // namespace kelvor
