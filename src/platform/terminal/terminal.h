// What the console needs of the terminal it runs on: show the visible page,
// hand over key presses as PC key events, ring the bell, tell the time, and
// give the terminal back. The curses back end and the in-memory terminal of
// the tests implement it.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace kelvor {

using Clock = std::chrono::steady_clock;

// A pointer dragged across the screen with a button held sends one report
// per cell; nobody reads further back than this many events.
inline constexpr std::size_t kMouseQueueSize = 64;

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Brings the terminal up to date with the visible page and the cursor.
  virtual void Present(const Video& video) = 0;
  // The next Present draws every cell afresh, whatever the terminal shows
  // (as rewriting the PC's video memory did). Ctrl+L, wherever the program
  // waits for a key, repaints at once, inside the terminal.
  virtual void Repaint() = 0;

  // Waits until a key arrives, the deadline passes, or a signal asks the
  // program to end; appends the decoded key events to `keys`. A deadline of
  // Clock::time_point::max() waits for ever. Never spins.
  virtual void WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys) = 0;

  // Takes the keys already waiting, without waiting, for a look between the
  // pieces of a long step. The default takes none.
  virtual void TakeWaitingKeys(std::vector<KeyEvent>& keys) { (void)keys; }

  // The signal (SIGTERM, SIGHUP, ...) that asks the program to end, or 0.
  virtual int PendingSignal() const = 0;

  // Whether keyboard input from a pipe or file has come to its end while the
  // program waited for a key: no key can ever come any more.
  virtual bool InputEnded() const { return false; }

  // Turns the terminal's mouse reports on or off. They are off at the start,
  // and every way out (the end, a signal, a stop) turns them off. The default
  // terminal has no mouse.
  virtual void SetMouseReports(bool on) { (void)on; }
  // The oldest mouse event decoded by a wait and not taken yet, without
  // reading the terminal. The terminal keeps the last kMouseQueueSize; none
  // come while the reports are off, and those not taken when they go off
  // are dropped. A wait for keys also returns, with no key, once a mouse
  // event has arrived.
  virtual std::optional<MouseEvent> TakeMouseEvent() { return std::nullopt; }
  virtual bool MouseEventWaiting() const { return false; }

  virtual void Bell() = 0;
  virtual Clock::time_point Now() const = 0;

  // Whether keyboard input comes from a pipe or file, and whether the screen
  // output goes to one (the error report skips its key wait then).
  virtual bool InputRedirected() const = 0;
  virtual bool OutputRedirected() const = 0;

  // Whether the program's screen is out of sight now (a notice stands in its
  // place): nothing on it can be read, nor a key asked for there.
  virtual bool ScreenOutOfSight() const { return false; }

  // Gives the terminal back as it was found, leaving the last screen shown on
  // it unless a signal ended the program. Safe to call more than once.
  virtual void Restore() = 0;
};

}  // namespace kelvor
