// The input half of the curses terminal: the wait for keys, the keys taken
// between the steps of a long task, and the end of the input.
#pragma once

#include <deque>
#include <vector>

#include "platform/keyboard.h"
#include "platform/terminal/curses_display.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/terminal.h"

namespace kelvor {

class CursesInput {
 public:
  // `display` is told of resizes and asked whether the screen is too small.
  CursesInput(InputSource source, CursesDisplay& display);

  void WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys);
  // Keys from a pipe are taken only at a wait, so a file of keys replays alike.
  void TakeWaitingKeys(std::vector<KeyEvent>& keys);
  int PendingSignal() const;
  bool InputEnded() const { return input_ended_; }
  bool HungUp() const { return input_hung_up_; }
  InputSource Source() const { return source_; }

 private:
  // Reads what is waiting; returns whether anything was read at all. Keys
  // from a pipe are taken one at a time.
  bool Drain(std::vector<KeyEvent>& keys);
  bool InputAtEnd(short events) const;
  // While the terminal is too small no key reaches the program: each batch
  // of them rings the bell. Ctrl+C still gets through, to quit.
  void DropKeysWhileTooSmall(std::vector<KeyEvent>& keys, std::size_t from);

  InputSource source_;
  CursesDisplay& display_;
  KeyDecoder decoder_;
  std::deque<KeyEvent> decoded_;  // keys from a pipe not handed over yet
  bool input_closed_ = false;
  bool input_hung_up_ = false;
  bool input_ended_ = false;
};

}  // namespace kelvor
