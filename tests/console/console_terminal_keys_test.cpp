// Ctrl+L and Ctrl+Z belong to the terminal: at every kind of wait for a key
// they repaint or stop, and the console never receives them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "platform/terminal/memory_terminal.h"

namespace kelvor {
namespace {

struct TerminalKeyWait {
  const char* name;
  // Waits as the console's users do, after the terminal keys and then `x`
  // and Enter are typed; returns what the wait took.
  std::function<std::string(Console&)> wait;
  std::string taken;
};

TEST(ConsoleTerminalKeys, NoWaitReceivesCtrlLOrCtrlZ) {
  const TerminalKeyWait waits[] = {
      {"line entry", [](Console& console) { return console.PromptText("Answer"); }, "x"},
      {"key look after a wait",
       [](Console& console) {
         console.WaitForInput();
         return console.ReadKeyNoWait();
       },
       "x"},
      {"any key of the report",
       [](Console& console) {
         console.WaitForAnyKeyDiscardingTypeAhead();  // takes the x
         return console.ReadKeyNoWait();
       },
       "\r"},
  };
  for (const TerminalKeyWait& c : waits) {
    MemoryTerminal terminal;
    Console console{terminal};
    terminal.SetKeysPerWait(1);
    terminal.Type("\x0c\x1a\x0c");
    terminal.Pause(std::chrono::seconds(1));  // past the report's look for keys on their way
    terminal.Type("x\r");
    EXPECT_EQ(c.wait(console), c.taken) << c.name;
    EXPECT_EQ(terminal.Repaints(), 3) << c.name;
    EXPECT_EQ(terminal.Stops(), 1) << c.name;
  }
}

}  // namespace
}  // namespace kelvor
