#include "chooser/navigation.h"
#include "platform/capitals.h"

namespace kelvor {

short ReadKeyCode(Console& console) {
  while (true) {
    const std::string key = console.ReadKeyNoWait();
    if (key.size() == 2) return static_cast<short>(-static_cast<unsigned char>(key[1]));
    if (key.size() == 1) return static_cast<short>(static_cast<unsigned char>(key[0]));
    console.WaitForInput();
  }
}

bool IsTypeAheadKey(short code) {
  return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
         (code >= 'a' && code <= 'z');
}

char TypeAheadLetter(short code) {
  return Capital(static_cast<char>(code));
}

}  // namespace kelvor
