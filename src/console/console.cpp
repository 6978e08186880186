#include "console/console.h"

#include <algorithm>

#include "console/error.h"

namespace kelvor {
namespace {

// The report's address names the check that failed, not this helper.
void Require(bool condition, std::source_location where = std::source_location::current()) {
  if (!condition) RaiseError(error::kIllegalFunctionCall, where);
}

}  // namespace

Console::Console(Terminal& terminal)
    : terminal_(terminal), speaker_(terminal), screen_([this] { Beep(); }) {
  InstallInterruptionCheck(this);
}

Console::~Console() {
  RemoveInterruptionCheck(this);
}

void Console::Present() {
  screen_.SyncCursor();
  terminal_.Present(screen_.GetVideo());
}

// --- Keyboard and traps ------------------------------------------------------

void Console::PumpKeys(Clock::time_point deadline) {
  std::vector<KeyEvent> keys;
  terminal_.WaitForKeys(deadline, keys);
  EndAtSignal();
  if (terminal_.InputEnded()) throw KeyboardInputEnded{};
  TakeKeys(keys);
}

// Between two pieces of a long step, or of a wait on the host (a lock): a
// signal or a Ctrl+C typed meanwhile ends it as at a wait. Other keys are all
// kept for the prompt that follows: the person typing them cannot see that
// the program is busy, and a pick cut at the type-ahead's 15 keys would join
// its digits to the next one's.
void Console::CheckNow() {
  EndAtSignal();
  std::vector<KeyEvent> keys;
  terminal_.TakeWaitingKeys(keys);
  if (keyboard_.TakeKeysDuringHostWait(keys)) terminal_.Bell();
}

void Console::EndAtSignal() const {
  if (const int signal = terminal_.PendingSignal(); signal != 0) throw SignalReceived{signal};
}

void Console::TakeKeys(const std::vector<KeyEvent>& keys) {
  if (keyboard_.TakeKeys(keys)) terminal_.Bell();
}

std::string Console::ReadKeyNoWait() {
  // The terminal is read only when nothing that came before is waiting, a
  // mouse event included: what came first is taken first.
  if (keyboard_.Empty() && !terminal_.MouseEventWaiting()) PumpKeys(terminal_.Now());
  if (keyboard_.Empty()) return {};
  const KeyEvent key = keyboard_.Pop();
  if (key.character != 0) return std::string(1, static_cast<char>(key.character));
  return std::string{'\0', static_cast<char>(key.scan_code)};
}

void Console::WaitForInput() {
  while (keyboard_.Empty() && !terminal_.MouseEventWaiting() && !keyboard_.TrapReady()) {
    Present();
    PumpKeys(Clock::time_point::max());
  }
}

void Console::WaitForTrap() {
  while (!keyboard_.TrapReady()) {
    Present();
    PumpKeys(Clock::time_point::max());
  }
}

KeyEvent Console::WaitForKey() {
  while (keyboard_.Empty()) {
    Present();
    PumpKeys(Clock::time_point::max());
  }
  return keyboard_.Pop();
}

void Console::WaitUntil(Clock::time_point time) {
  // Arriving keys can end a pump early; they are kept as usual and the wait goes on for the time
  // left.
  while (terminal_.Now() < time) {
    Present();
    PumpKeys(time);
  }
}

void Console::WaitForAnyKeyDiscardingTypeAhead() {
  keyboard_.SetInErrorReport(true);
  keyboard_.Clear();
  // Keys still on their way (the rest of a paste, a held key) are thrown
  // away with the type-ahead before the wait.
  WaitUntil(terminal_.Now() + std::chrono::milliseconds(100));
  keyboard_.Clear();
  WaitForKey();
}

// --- Sound ------------------------------------------------------------------

void Console::Beep() {
  // Lets the sound before it finish. Keys are taken during the wait, so a break can be thrown from
  // here.
  WaitUntil(speaker_.QuietAt());
  speaker_.Bell();
}

void Console::Tone(int frequency, int ticks) {
  Require(ticks >= 0);
  if (ticks == 0) {
    speaker_.Stop();  // ends the tone now sounding: nothing to wait for
    return;
  }
  WaitUntil(speaker_.QuietAt());
  speaker_.StartTone(frequency, ticks);
}

// --- End --------------------------------------------------------------------

void Console::RestoreStartupScreen() {
  screen_.RestoreStartup();
  Present();
}

void Console::EndProgram() {
  throw ProgramEnded{};
}

}  // namespace kelvor
