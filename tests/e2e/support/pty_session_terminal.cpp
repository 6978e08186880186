// The pseudo-terminal's other events: output of other programs, keypad keys
// in the terminal's own mode, the hang-up, and the screen cell by cell.
#include <unistd.h>
#include <vterm.h>

#include "e2e/support/pty_session.h"

namespace kelvor::e2e {

void PtySession::ShowFromAnotherProgram(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void PtySession::PressKeypadDigit(int digit) {
  // libvterm writes what the key sends through its output callback.
  vterm_keyboard_key(vterm_, static_cast<VTermKey>(VTERM_KEY_KP_0 + digit), VTERM_MOD_NONE);
}

void PtySession::HangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
  output_ended_ = true;
}

std::string PtySession::CellDump() const {
  std::string dump;
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      const char32_t character = CharAt(row, column);
      dump += std::to_string(static_cast<std::uint32_t>(character)) + "/" +
              std::to_string(Background(row, column));
      // A blank shows no foreground, boldness or blinking.
      if (character != U' ') {
        dump += "/" + std::to_string(Foreground(row, column)) + (Blink(row, column) ? "b" : "") +
                (Bold(row, column) ? "B" : "");
      }
      dump += ' ';
    }
    dump += '\n';
  }
  return dump;
}

}  // namespace kelvor::e2e
