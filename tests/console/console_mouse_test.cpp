// The console's mouse: reports switched through to the terminal, events
// queued beside the keys, the wait woken by either, nothing kept while the
// reports are off.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "console/console.h"
#include "platform/terminal/memory_terminal.h"

namespace kelvor {
namespace {

using namespace std::chrono_literals;

class ConsoleMouse : public ::testing::Test {
 protected:
  MemoryTerminal terminal;
  Console console{terminal};

  std::vector<MouseEvent> TakeAll() {
    std::vector<MouseEvent> events;
    while (const auto event = console.TakeMouseEvent()) events.push_back(*event);
    return events;
  }
};

TEST_F(ConsoleMouse, ReportsAreOffUntilTurnedOnAndEachSwitchReachesTheTerminal) {
  EXPECT_FALSE(terminal.MouseReports());
  console.SetMouseReports(true);
  EXPECT_TRUE(terminal.MouseReports());
  console.SetMouseReports(true);
  console.SetMouseReports(false);
  EXPECT_FALSE(terminal.MouseReports());
  EXPECT_EQ(terminal.MouseReportSwitches(), 2);
}

TEST_F(ConsoleMouse, EventsComeInTheirTurnWithTheirTime) {
  console.SetMouseReports(true);
  terminal.Type("a");
  terminal.Click(9, 7);
  terminal.Pause(300ms);
  terminal.Wheel(10, 62, true);
  terminal.Type("b");
  const Clock::time_point start = terminal.Now();

  EXPECT_EQ(console.ReadKeyNoWait(), "a");
  console.WaitForInput();
  // Taking without a wait takes what has come by now: not the wheel yet.
  std::vector<MouseEvent> events = TakeAll();
  EXPECT_EQ(events, (std::vector<MouseEvent>{{MouseAction::Press, 0, 9, 7, start},
                                             {MouseAction::Release, 0, 9, 7, start}}));

  // The wait wakes for the wheel after the pause; the key after it waits.
  console.WaitForInput();
  events = TakeAll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (MouseEvent{MouseAction::WheelUp, 0, 10, 62, start + 300ms}));
  EXPECT_EQ(console.ReadKeyNoWait(), "b");
  EXPECT_FALSE(console.TakeMouseEvent());
}

TEST_F(ConsoleMouse, NothingIsKeptWhileTheReportsAreOff) {
  // A terminal sends no reports before they are asked for.
  terminal.Click(9, 7);
  terminal.Type("x");
  console.WaitForInput();
  EXPECT_FALSE(console.TakeMouseEvent());
  EXPECT_EQ(console.ReadKeyNoWait(), "x");

  // Events not taken when the reports go off are dropped.
  console.SetMouseReports(true);
  terminal.Click(9, 7);
  console.WaitForInput();
  console.SetMouseReports(false);
  EXPECT_FALSE(console.TakeMouseEvent());
  terminal.Type("y");
  console.WaitForInput();
  EXPECT_EQ(console.ReadKeyNoWait(), "y");
}

// The console keeps nothing back itself: what the terminal still held when
// the reports went off must not come once they are on again.
TEST_F(ConsoleMouse, TheTerminalDropsWhatWasNotTakenWhenTheReportsGoOff) {
  terminal.SetMouseReports(true);
  terminal.Click(9, 7);
  std::vector<KeyEvent> keys;
  terminal.WaitForKeys(terminal.Now(), keys);
  terminal.SetMouseReports(false);
  terminal.SetMouseReports(true);
  EXPECT_FALSE(terminal.TakeMouseEvent());
}

// The terminal counts the waits the console asks of it.
class WaitCountingTerminal : public MemoryTerminal {
 public:
  void WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys) override {
    ++waits;
    MemoryTerminal::WaitForKeys(deadline, keys);
  }
  int waits = 0;
};

// Taking a mouse event takes what the last wait decoded: the terminal is
// read once for each pass of a loop of key look, mouse look and wait.
TEST(ConsoleMouseQueue, TakingAnEventNeverReadsTheTerminalAgain) {
  WaitCountingTerminal counting;
  Console console{counting};
  console.SetMouseReports(true);
  counting.Click(9, 7);
  counting.Type("a");
  EXPECT_FALSE(console.TakeMouseEvent());
  EXPECT_EQ(counting.waits, 0);
  console.WaitForInput();
  EXPECT_EQ(counting.waits, 1);
  EXPECT_TRUE(console.TakeMouseEvent());
  EXPECT_TRUE(console.TakeMouseEvent());
  EXPECT_FALSE(console.TakeMouseEvent());
  EXPECT_EQ(counting.waits, 1);
  EXPECT_EQ(console.ReadKeyNoWait(), "a");
}

// The terminal keeps the newest events, as many as anybody reads back.
TEST(ConsoleMouseQueue, TheTerminalKeepsTheNewestEvents) {
  MemoryTerminal terminal;
  Console console{terminal};
  console.SetMouseReports(true);
  terminal.SetKeysPerWait(kMouseQueueSize + 10);
  for (std::size_t n = 0; n < kMouseQueueSize + 10; ++n) {
    terminal.Mouse(MouseAction::Press, 1 + static_cast<int>(n % 25), 1);
  }
  std::vector<KeyEvent> keys;
  for (std::size_t n = 0; n < kMouseQueueSize + 10; ++n) terminal.WaitForKeys(terminal.Now(), keys);
  std::size_t taken = 0;
  std::optional<MouseEvent> last;
  while (const auto event = console.TakeMouseEvent()) {
    last = event;
    ++taken;
  }
  EXPECT_EQ(taken, kMouseQueueSize);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->row, 1 + static_cast<int>((kMouseQueueSize + 9) % 25));
}

TEST_F(ConsoleMouse, AWaitWithNothingScriptedEndsTheScriptInsteadOfSpinning) {
  console.SetMouseReports(true);
  terminal.Click(9, 7);
  console.WaitForInput();
  ASSERT_EQ(TakeAll().size(), 2u);
  EXPECT_THROW(console.WaitForInput(), ScriptExhausted);
}

}  // namespace
}  // namespace kelvor
