// The input half of the curses terminal: the terminal's bytes, read and
// decoded here (curses only sets the terminal up), the wait for keys, mouse
// reports, the size, stop and continue signals, and the end of the input.
#pragma once

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/terminal/curses_display.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal.h"

namespace kelvor {

class CursesInput {
 public:
  // `display` is told of resizes, stops and continues, and asked whether the
  // screen is too small.
  CursesInput(KeyDecoder decoder, InputSource source, CursesDisplay& display)
      : source_(source), display_(display), decoder_(std::move(decoder)) {}

  void WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys);
  // Keys from a pipe are taken only at a wait, so a file of keys replays alike.
  void TakeWaitingKeys(std::vector<KeyEvent>& keys);
  std::optional<MouseEvent> TakeMouseEvent();
  bool MouseEventWaiting() const { return !mouse_events_.empty(); }
  void SetMouseReports(bool on);
  // Turns the reports off for good: the terminal is given back.
  void EndMouseReports();
  int PendingSignal() const;
  bool InputEnded() const { return input_ended_; }
  bool HungUp() const { return input_hung_up_; }
  InputSource Source() const { return source_; }

 private:
  // Takes what is waiting. Keys from a pipe are taken one at a time.
  void Drain(std::vector<KeyEvent>& keys);
  // Reads and decodes what is waiting, up to a batch.
  void ReadBytes(DecodedInput& decoded);
  void TakeDecoded(DecodedInput& decoded);
  // The size, stop and continue signals noted since the last look.
  void FollowSignals();
  void StopAndContinue();
  // Ctrl+Z: a stop where a shell can continue the program, else the bell.
  void StopAskedByKey();
  // What the decoder asks for besides keys: a repaint, a stop.
  void TakeRequests(const DecodedInput& decoded);
  // While the terminal is too small no key reaches the program: each batch
  // of them rings the bell. Ctrl+C still gets through, to quit.
  void DropKeysWhileTooSmall(std::vector<KeyEvent>& keys, std::size_t from);

  InputSource source_;
  CursesDisplay& display_;
  KeyDecoder decoder_;
  std::deque<KeyEvent> decoded_;  // keys from a pipe not handed over yet
  std::deque<MouseEvent> mouse_events_;
  bool mouse_arrived_ = false;  // since the wait began
  bool stop_asked_by_key_ = false;
  bool input_closed_ = false;
  bool input_hung_up_ = false;
  bool input_ended_ = false;
};

}  // namespace kelvor
