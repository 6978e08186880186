// A break or an ending signal that arrives during a long step (a listing, a
// rewrite) ends it at the step's next look, not only at the next wait.
#include <gtest/gtest.h>

#include <csignal>

#include "console/console.h"
#include "console/error.h"
#include "platform/interruption.h"
#include "platform/terminal/memory_terminal.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

// Keys typed while the program is busy: handed over at the step's look.
class BusyTerminal : public MemoryTerminal {
 public:
  std::vector<KeyEvent> waiting;
  void TakeWaitingKeys(std::vector<KeyEvent>& keys) override {
    keys.insert(keys.end(), waiting.begin(), waiting.end());
    waiting.clear();
  }
};

const KeyEvent kCtrlC{46, 4, 3};

TEST(Interruption, NothingWaitingLetsTheStepGoOn) {
  BusyTerminal terminal;
  Console console(terminal);
  terminal.waiting = {KeyEvent{30, 0, 'a'}};
  EXPECT_NO_THROW(CheckInterruption());
  EXPECT_EQ(console.ReadKeyNoWait(), "a");  // a typed key is kept for later
}

// Ten picks typed while a save waits for a lock: 20 keys, past the 15 of
// type-ahead, all kept in order for the prompt after the wait.
TEST(Interruption, KeysTypedDuringAHostWaitAreAllKeptInOrder) {
  BusyTerminal terminal;
  Console console(terminal);
  std::string typed;
  for (int pick = 0; pick < 10; ++pick) {
    const char digit = static_cast<char>('1' + pick % 4);
    typed += std::string{digit, '\r'};
    terminal.waiting.push_back(*KeyForCharacter(static_cast<std::uint8_t>(digit)));
    terminal.waiting.push_back(*KeyForCharacter('\r'));
    if (pick % 3 == 0) CheckInterruptionNow();  // taken at several looks
  }
  CheckInterruptionNow();
  std::string read;
  for (std::string key = console.ReadKeyNoWait(); !key.empty(); key = console.ReadKeyNoWait())
    read += key;
  EXPECT_EQ(read, typed);
  EXPECT_EQ(terminal.Bells(), 0);
}

TEST(Interruption, TheTypeAheadStillStopsAtFifteenAfterAHostWait) {
  BusyTerminal terminal;
  Console console(terminal);
  terminal.waiting = std::vector<KeyEvent>(20, KeyEvent{30, 0, 'a'});
  CheckInterruptionNow();
  while (!console.ReadKeyNoWait().empty()) {
  }
  terminal.Type(std::string(20, 'b'));
  int kept = 0;
  while (!console.ReadKeyNoWait().empty()) ++kept;
  EXPECT_EQ(kept, 15);
  EXPECT_EQ(terminal.Bells(), 1);
}

TEST(Interruption, CtrlCTypedMeanwhileIsTheBreak) {
  BusyTerminal terminal;
  Console console(terminal);
  terminal.waiting = {KeyEvent{30, 0, 'a'}, kCtrlC};
  EXPECT_THROW(CheckInterruption(), BreakRequested);
}

TEST(Interruption, AnEndingSignalEndsTheStep) {
  BusyTerminal terminal;
  Console console(terminal);
  terminal.RaiseSignal(SIGTERM);
  try {
    CheckInterruption();
    FAIL() << "the signal was not acted on";
  } catch (const SignalReceived& received) {
    EXPECT_EQ(received.signal, SIGTERM);
  }
}

TEST(Interruption, HeldWhileTheFilesAreClosedOnTheWayOut) {
  BusyTerminal terminal;
  Console console(terminal);
  terminal.waiting = {kCtrlC};
  terminal.RaiseSignal(SIGHUP);
  {
    const InterruptionsHeld held;
    EXPECT_NO_THROW(CheckInterruption());
  }
  EXPECT_THROW(CheckInterruption(), SignalReceived);
}

TEST(Interruption, NoConsoleNoCheck) {
  {
    BusyTerminal terminal;
    Console console(terminal);
  }
  EXPECT_NO_THROW(CheckInterruption());
}

TEST(Interruption, TheHostFileLayerLooksBetweenReads) {
  TestMachine machine;
  machine.WriteFile("BIG.TXT", "line\r\n");
  machine.files.OpenFile(1, "BIG.TXT", FileMode::ForInput);
  machine.terminal.RaiseSignal(SIGTERM);
  EXPECT_THROW(
      {
        // Installed afresh, its first look is not put off by the interval.
        Console console(machine.terminal);
        (void)machine.files.ReadLine(1);
      },
      SignalReceived);
  machine.files.CloseAllFiles();
}

}  // namespace
}  // namespace kelvor
