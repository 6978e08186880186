/*
 * Checks that bytes typed into the in-memory terminal come out as the keys a UTF-8 terminal would
 * give, and that repaint and stop requests take effect in order among them. Type queues the bytes;
 * WaitForKeys then decodes them and appends to the caller's list, so keys from several waits add
 * up.
 */
#include "platform/terminal/memory_terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvor {
namespace {

std::vector<KeyEvent> KeysTypedIntoMemory(std::string_view bytes, MemoryTerminal& terminal) {
  terminal.Type(bytes);
  std::vector<KeyEvent> keys;
  terminal.WaitForKeys(terminal.Now(), keys);
  return keys;
}

// The memory terminal types what a UTF-8 terminal sends, through the
// program's own decoder: only keys a user can press come out.
TEST(MemoryTerminal, TypesTheBytesOfAUtf8Terminal) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<KeyEvent> keys;
  };
  const Case cases[] = {
      {"letter", "a", {{30, 0, 'a'}}},
      {"enter", "\r", {{28, 0, 13}}},
      {"esc at the end", "\x1b", {{1, 0, 27}}},
      {"cursor key", "\x1b[A", {ExtendedKey(scan::kUp)}},
      {"code page glyph", "\xc3\xbc", {{0, 0, 0x81}}},
      {"shade glyph", "\xe2\x96\x91", {{0, 0, 0xB0}}},
      {"ctrl backslash", "\x1c", {ControlKey(28)}},
      {"ctrl underscore", "\x1f", {ControlKey(31)}},
      {"ctrl at", std::string(1, '\0'), {ControlKey(0)}},
      {"no character", "\xff", {kKeyWithoutUse}},
      {"glyph outside the code page", "\xe2\x82\xac", {kKeyWithoutUse}},
  };
  for (const Case& c : cases) {
    // A new terminal for each row, so nothing left over from one can reach the next.
    MemoryTerminal terminal;
    EXPECT_EQ(KeysTypedIntoMemory(c.bytes, terminal), c.keys) << c.name;
  }
}

TEST(MemoryTerminal, CtrlLRepaintsAndCtrlZStopsInTheirPlace) {
  MemoryTerminal terminal;
  // One key for each wait lets the test look in between: after the a, the Ctrl+L behind it must
  // not have counted yet.
  terminal.SetKeysPerWait(1);
  terminal.Type(
      "a\x0c\x1a"
      "b");
  std::vector<KeyEvent> keys;
  terminal.WaitForKeys(terminal.Now(), keys);
  EXPECT_EQ(terminal.Repaints(), 0);
  terminal.WaitForKeys(terminal.Now(), keys);
  EXPECT_EQ(keys, (std::vector<KeyEvent>{{30, 0, 'a'}, {48, 0, 'b'}}));
  EXPECT_EQ(terminal.Repaints(), 2);  // Ctrl+L, and the continue after the stop
  EXPECT_EQ(terminal.Stops(), 1);
}

}  // namespace
}  // namespace kelvor
