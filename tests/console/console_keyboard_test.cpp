// Trap keys, the keyboard buffer and the break key.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/error.h"
#include "platform/terminal/memory_terminal.h"

namespace kelvor {
namespace {

// Scripts key presses on an in-memory terminal and checks whether the console gives each one to a
// trap, to the type-ahead buffer or to an exception that ends the wait. A press is taken in by a
// wait or a read, and a trap press is then just remembered: its handler runs later, inside
// CheckTraps. The tests therefore go in the order press, take in, check. What is left in the
// buffer is read back with ReadKeyNoWait, which gives an empty string once nothing is waiting.
class ConsoleKeyboard : public ::testing::Test {
 protected:
  MemoryTerminal terminal;
  Console console{terminal};
  int fired[4] = {0, 0, 0, 0};

  // Slots 15 to 18 take scan codes 2 to 5, the digit keys 1 to 4, with no modifier. Slot 16, for
  // example, gets scan code 3, so typing "2" counts in fired[1].
  void ArmDigitTraps() {
    for (int slot = 15; slot <= 18; ++slot) {
      console.DefineTrapKey(slot, 0, slot - 13);
      console.EnableTrap(slot);
      console.SetTrapHandler(slot, [this, slot] { ++fired[slot - 15]; });
    }
  }
};

TEST_F(ConsoleKeyboard, ExactDefinitionFiresOthersReachTheBuffer) {
  ArmDigitTraps();
  terminal.Type("2");
  terminal.Type("!");                              // Shift+1
  // Same scan code as slot 15, but the definition asks for modifier state 0, so a lock bit alone
  // is enough to make it an ordinary key.
  terminal.Press(KeyEvent{2, kNumLockBit, '1'});   // Num Lock on
  terminal.Press(KeyEvent{2, kCapsLockBit, '1'});  // Caps Lock on
  terminal.Press(KeyEvent{79, 0, '1'});            // keypad 1
  terminal.Type("x");
  console.WaitForTrap();
  console.CheckTraps();
  EXPECT_EQ(fired[1], 1);
  EXPECT_EQ(fired[0], 0);
  std::string typed;
  for (std::string key; !(key = console.ReadKeyNoWait()).empty();) typed += key;
  EXPECT_EQ(typed, "!111x");
}

TEST_F(ConsoleKeyboard, OneHandlerPerCheckInSlotOrder) {
  ArmDigitTraps();
  // Typed as 4 then 3, yet slot 17 (key 3) runs before slot 18 (key 4): slot number decides, not
  // arrival.
  terminal.Type("43");
  console.WaitForTrap();
  console.CheckTraps();
  EXPECT_EQ(fired[2], 1);
  EXPECT_EQ(fired[3], 0);
  console.CheckTraps();
  EXPECT_EQ(fired[3], 1);
}

TEST_F(ConsoleKeyboard, PressWhileStoppedIsRememberedAndFiresAfterTheHandler) {
  console.DefineTrapKey(20, 0, 3);
  console.EnableTrap(20);
  int runs = 0;
  console.SetTrapHandler(20, [&] {
    ++runs;
    if (runs == 1) {
      terminal.Type("22");
      (void)console.ReadKeyNoWait();  // takes the presses while the slot is stopped
      // The slot is stopped while its own handler runs, so the handler cannot be entered again
      // from within. It goes back to On when the handler returns.
      EXPECT_EQ(console.TrapStateOf(20), TrapState::Stopped);
    }
  });
  terminal.Type("2");
  console.WaitForTrap();
  console.CheckTraps();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(console.TrapStateOf(20), TrapState::On);
  console.CheckTraps();
  EXPECT_EQ(runs, 2);  // the two presses were one pending press
  console.CheckTraps();
  EXPECT_EQ(runs, 2);
}

TEST_F(ConsoleKeyboard, WhatAHandlerDoesToItsOwnSlotOutlastsIt) {
  int runs = 0;
  // The handler calls this through a reference, so assigning a new step changes the handler's
  // first run without setting the handler again.
  std::function<void()> during;
  console.DefineTrapKey(21, 0, 4);
  console.EnableTrap(21);
  console.SetTrapHandler(21, [&] {
    ++runs;
    if (runs == 1) during();
  });
  const auto first_run = [&] {
    runs = 0;
    terminal.Type("3");
    console.WaitForTrap();
    console.CheckTraps();
    EXPECT_EQ(runs, 1);
  };

  // Turned on again while stopped: the press remembered meanwhile fires.
  during = [&] {
    terminal.Type("3");
    (void)console.ReadKeyNoWait();
    console.EnableTrap(21);
  };
  first_run();
  EXPECT_EQ(console.TrapStateOf(21), TrapState::On);
  console.CheckTraps();
  EXPECT_EQ(runs, 2);

  // Turned off while stopped: it stays off, and its key is an ordinary key.
  during = [&] { console.DisableTrap(21); };
  first_run();
  EXPECT_EQ(console.TrapStateOf(21), TrapState::Off);
  terminal.Type("3");
  EXPECT_EQ(console.ReadKeyNoWait(), "3");
  console.CheckTraps();
  EXPECT_EQ(runs, 1);
}

TEST_F(ConsoleKeyboard, DisableForgetsPressesAndLetsTheKeyThrough) {
  ArmDigitTraps();
  terminal.Type("1");
  (void)console.ReadKeyNoWait();
  // The press of 1 was already remembered for slot 15. Disabling drops it, so the check that
  // follows finds nothing to run.
  console.DisableTrap(15);
  console.CheckTraps();
  EXPECT_EQ(fired[0], 0);
  terminal.Type("1");
  EXPECT_EQ(console.ReadKeyNoWait(), "1");
}

TEST_F(ConsoleKeyboard, FiredBeforeAHandlerRunsOnceOneIsSet) {
  console.DefineTrapKey(25, 3, 2);  // stored with both Shift bits
  console.EnableTrap(25);
  terminal.Press(KeyEvent{2, kShiftBits, '!'});
  (void)console.ReadKeyNoWait();
  // With no handler set, this check must leave the press pending rather than use it up.
  console.CheckTraps();
  int runs = 0;
  console.SetTrapHandler(25, [&] { ++runs; });
  console.CheckTraps();
  EXPECT_EQ(runs, 1);
}

TEST_F(ConsoleKeyboard, KeyTextOfOrdinaryAndExtendedKeys) {
  terminal.Type("a\r\x1b");
  terminal.PressExtended(scan::kUp);
  EXPECT_EQ(console.ReadKeyNoWait(), "a");
  EXPECT_EQ(console.ReadKeyNoWait(), "\r");
  EXPECT_EQ(console.ReadKeyNoWait(), "\x1b");
  // Up reads as a zero byte followed by its scan code as a character. The explicit length 2 is
  // needed because the literal would otherwise end at the zero.
  EXPECT_EQ(console.ReadKeyNoWait(), std::string("\0H", 2));
  EXPECT_EQ(console.ReadKeyNoWait(), "");
}

TEST_F(ConsoleKeyboard, TypeAheadHoldsFifteenAndBeepsAtMore) {
  ArmDigitTraps();
  // Twenty letters and the trap key: a to o fill the fifteen places, p to t are lost with a single
  // beep between them.
  terminal.Type("abcdefghijklmnopqrst4");
  console.WaitForTrap();
  console.CheckTraps();
  EXPECT_EQ(fired[3], 1);  // the trap key behind the flood still fires
  std::string typed;
  for (std::string key; !(key = console.ReadKeyNoWait()).empty();) typed += key;
  EXPECT_EQ(typed, "abcdefghijklmno");
  EXPECT_EQ(terminal.Bells(), 1);
}

TEST_F(ConsoleKeyboard, KeysTypedAheadOfAKeyWaitStopAtFifteen) {
  terminal.Type(std::string(40, 'p'));
  console.WaitForInput();
  int count = 0;
  while (!console.ReadKeyNoWait().empty()) ++count;
  EXPECT_EQ(count, 15);
  EXPECT_EQ(terminal.Bells(), 1);
}

TEST_F(ConsoleKeyboard, KeysPastedIntoALineEntryAreAllKept) {
  terminal.Type(std::string(100, 'p') + "\r");
  EXPECT_EQ(console.PromptText("Name"), std::string(100, 'p'));
  EXPECT_EQ(terminal.Bells(), 0);
}

TEST_F(ConsoleKeyboard, CtrlCIsTheBreak) {
  // The a and b were typed before the break and are thrown away with it.
  terminal.Type("ab\x03");
  EXPECT_THROW(console.WaitForInput(), BreakRequested);
  EXPECT_EQ(console.ReadKeyNoWait(), "");  // the buffer was emptied
}

TEST_F(ConsoleKeyboard, SignalEndsTheWait) {
  terminal.RaiseSignal(15);
  try {
    console.WaitForInput();
    FAIL() << "the wait went on";
  } catch (const SignalReceived& received) {
    EXPECT_EQ(received.signal, 15);
  }
}

TEST_F(ConsoleKeyboard, WaitsPresentTheScreenFirst) {
  terminal.Type("k");
  console.MoveCursor(2, 1);
  console.PrintText("shown", LineEnd::No);
  console.WaitForInput();
  EXPECT_EQ(terminal.Shown().RowText(0, 1).substr(0, 5), "shown");
}

}  // namespace
}  // namespace kelvor
