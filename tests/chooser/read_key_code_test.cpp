#include <gtest/gtest.h>

#include <optional>

#include "chooser/navigation.h"
#include "platform/keyboard.h"
#include "platform/terminal/memory_terminal.h"

namespace kelvor {
namespace {

TEST(ReadKeyCode, CharactersAndMinusTheScanCodeOfExtendedKeys) {
  MemoryTerminal terminal;
  terminal.SetKeysPerWait(1);  // every key is waited for
  Console console(terminal);
  terminal.Type("\r\x1b\taZ7");
  for (std::uint8_t scan_code : {scan::kHome, scan::kUp, scan::kLeft, scan::kRight, scan::kEnd,
                                 scan::kDown, scan::kPageUp, scan::kF1}) {
    terminal.PressExtended(scan_code);
  }
  std::vector<short> codes;
  for (int i = 0; i < 14; ++i) codes.push_back(ReadKeyCode(console));
  EXPECT_EQ(codes,
            (std::vector<short>{13, 27, 9, 97, 90, 55, -71, -72, -75, -77, -79, -80, -73, -59}));
  // Nothing more to come: it waits rather than returning.
  EXPECT_THROW(ReadKeyCode(console), ScriptExhausted);
}

TEST(ReadKeyCode, AMouseEventEndsTheWaitOnlyWhereItIsWanted) {
  MemoryTerminal terminal;
  Console console(terminal);
  console.SetMouseReports(true);
  terminal.Click(9, 7);
  terminal.Type("a");
  terminal.Wheel(10, 62, true);
  terminal.Type("b");
  std::optional<MouseEvent> mouse;
  EXPECT_EQ(ReadKeyCode(console, &mouse), 0);
  ASSERT_TRUE(mouse);
  EXPECT_EQ(mouse->action, MouseAction::Press);
  EXPECT_EQ(ReadKeyCode(console, &mouse), 0);
  EXPECT_EQ(mouse->action, MouseAction::Release);
  // Keys that have come are read before a mouse event that came with them;
  // nothing that came later is read before it.
  EXPECT_EQ(ReadKeyCode(console, &mouse), 'a');
  EXPECT_EQ(ReadKeyCode(console, &mouse), 0);
  EXPECT_EQ(mouse->action, MouseAction::WheelUp);
  EXPECT_EQ(ReadKeyCode(console, &mouse), 'b');
  // Not asked for, the wheel is passed over on the way to a key.
  terminal.Wheel(10, 62, false);
  terminal.Type("c");
  EXPECT_EQ(ReadKeyCode(console), 'c');
  EXPECT_THROW(ReadKeyCode(console), ScriptExhausted);
  EXPECT_FALSE(console.TakeMouseEvent());
}

TEST(IsTypeAheadKey, DigitsAndLettersOnly) {
  for (char code : {'0', '9', 'A', 'Z', 'a', 'z'}) {
    EXPECT_TRUE(IsTypeAheadKey(static_cast<short>(code))) << code;
  }
  for (int code :
       {int{'/'}, int{':'}, int{'@'}, int{'['}, int{'`'}, int{'{'}, int{'.'}, 13, -71, 200}) {
    EXPECT_FALSE(IsTypeAheadKey(static_cast<short>(code))) << code;
  }
}

}  // namespace
}  // namespace kelvor
