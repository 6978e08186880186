#include "platform/terminal/curses_input.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <vector>

#include "platform/terminal/signals.h"

namespace kelvor {
namespace {

// A flood of bytes is handed over in batches, so a wait always returns.
constexpr std::size_t kMaxBytesPerWait = 512;

}  // namespace

void CursesInput::TakeWaitingKeys(std::vector<KeyEvent>& keys) {
  FollowSignals();
  if (input_closed_ || source_ != InputSource::Terminal) return;
  const std::size_t before = keys.size();
  Drain(keys);
  DropKeysWhileTooSmall(keys, before);
}

std::optional<MouseEvent> CursesInput::TakeMouseEvent() {
  if (mouse_events_.empty()) return std::nullopt;
  const MouseEvent event = mouse_events_.front();
  mouse_events_.pop_front();
  return event;
}

void CursesInput::SetMouseReports(bool on) {
  // With keys from a pipe nothing reads the terminal: its reports would pile
  // up there and reach the shell at the end.
  if (source_ == InputSource::Pipe) return;
  if (on == display_.MouseReports()) return;
  display_.SetMouseReports(on);
  mouse_events_.clear();
}

void CursesInput::EndMouseReports() {
  SetMouseReports(false);
}

int CursesInput::PendingSignal() const {
  if (const int signal = ReceivedEndingSignal(); signal != 0) return signal;
  return input_hung_up_ ? SIGHUP : 0;
}

void CursesInput::FollowSignals() {
  if (TakeStopAsked()) StopAndContinue();
  if (stop_asked_by_key_) StopAskedByKey();
  // Continued after a stop that was not asked for here: what the terminal
  // shows is anybody's guess.
  if (TakeContinued()) display_.Resume();
  if (TakeResized()) display_.FollowSize();
}

void CursesInput::StopAndContinue() {
  // The terminal's modes (the mouse reports among them) go with the
  // terminal, and come back with it.
  display_.Suspend();
  StopHere();
  display_.Resume();
}

void CursesInput::StopAskedByKey() {
  stop_asked_by_key_ = false;
  if (!StopIsPossible()) {
    // Nobody could continue the program: a stop would only hang it.
    display_.Bell();
    display_.FlushBell();
    return;
  }
  StopAndContinue();
}

void CursesInput::TakeRequests(const DecodedInput& decoded) {
  if (decoded.repaint) display_.Repaint();
  if (decoded.stop) stop_asked_by_key_ = true;
}

void CursesInput::DropKeysWhileTooSmall(std::vector<KeyEvent>& keys, std::size_t from) {
  if (!display_.TooSmall() || keys.size() <= from) return;
  const auto dropped = std::remove_if(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end(),
                                      [](const KeyEvent& key) { return key.character != 3; });
  if (dropped == keys.end()) return;
  keys.erase(dropped, keys.end());
  display_.Bell();
  display_.FlushBell();  // no frame follows while the notice stands
}

void CursesInput::ReadBytes(DecodedInput& decoded) {
  std::array<char, kMaxBytesPerWait> buffer{};
  std::size_t total = 0;
  while (total < buffer.size()) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if ((input.revents & (POLLIN | POLLHUP)) == 0) {
      input_closed_ = true;  // not a file that can be read at all
      break;
    }
    const ssize_t count = read(STDIN_FILENO, buffer.data(), buffer.size() - total);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno == EAGAIN) break;
    if (count <= 0) {
      input_closed_ = true;  // the end of a pipe, or a terminal hung up
      break;
    }
    total += static_cast<std::size_t>(count);
    decoder_.Bytes(std::string_view(buffer.data(), static_cast<std::size_t>(count)), Clock::now(),
                   decoded);
    // Keys from a pipe are handed over one at a time: no need to read on.
    if (source_ == InputSource::Pipe && !decoded.keys.empty()) break;
  }
  if (input_closed_) {
    decoder_.EndOfBytes(decoded);
  } else {
    decoder_.EndOfInput(Clock::now(), decoded);
  }
}

void CursesInput::TakeDecoded(DecodedInput& decoded) {
  TakeRequests(decoded);
  if (!display_.MouseReports() || decoded.mouse.empty()) return;  // reports nobody asked for
  // A click on the size notice does nothing, as keys typed then do nothing.
  if (display_.TooSmall()) return;
  for (const MouseEvent& event : decoded.mouse) {
    if (mouse_events_.size() >= kMouseQueueSize) mouse_events_.pop_front();
    mouse_events_.push_back(event);
  }
  mouse_arrived_ = true;
}

void CursesInput::Drain(std::vector<KeyEvent>& keys) {
  const bool one_at_a_time = source_ == InputSource::Pipe;
  if (!one_at_a_time || decoded_.empty()) {
    DecodedInput decoded;
    ReadBytes(decoded);
    TakeDecoded(decoded);
    // Ctrl+Z stops the program as soon as it is read; the keys typed with
    // it are there after the continue.
    if (stop_asked_by_key_) StopAskedByKey();
    if (!one_at_a_time) {
      keys.insert(keys.end(), decoded.keys.begin(), decoded.keys.end());
      return;
    }
    decoded_.insert(decoded_.end(), decoded.keys.begin(), decoded.keys.end());
  }
  if (!decoded_.empty()) {
    keys.push_back(decoded_.front());
    decoded_.pop_front();
  }
}

void CursesInput::WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys) {
  // Ending signals, and those of the size, the stop and the continue, are
  // let through only inside ppoll, so none slips in between the check and
  // the wait.
  sigset_t blocked = EndingSignals();
  sigorset(&blocked, &blocked, &TerminalSignals());
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  const std::size_t keys_before = keys.size();
  const bool forever = deadline == Clock::time_point::max();
  // Keys from a pipe are typed only into a wait for a key (a blocking one,
  // or a look whether one is there), never into the pause of a tone; and
  // not while the terminal is too small to show what they do.
  const auto reading = [&] {
    if (input_closed_ && decoded_.empty()) return false;
    if (source_ != InputSource::Pipe) return true;
    return !display_.TooSmall() && (forever || deadline <= Clock::now());
  };
  mouse_arrived_ = false;
  while (PendingSignal() == 0) {
    FollowSignals();
    if (reading()) Drain(keys);
    DropKeysWhileTooSmall(keys, keys_before);
    if (keys.size() > keys_before || mouse_arrived_) break;
    const Clock::time_point now = Clock::now();
    if (!forever && now >= deadline) break;
    if (input_closed_ && decoded_.empty() && forever) {
      // No key can ever come.
      if (source_ == InputSource::Pipe) {
        input_ended_ = true;
      } else {
        input_hung_up_ = true;  // the keyboard has hung up
      }
      break;
    }
    timespec timeout{};
    const bool watch_input = !input_closed_ && reading();
    // A sequence the decoder holds ends after a pause: wake up for it, but
    // only when the decoder is fed on waking, or the wait would spin.
    const Clock::time_point wake =
        watch_input ? std::min(deadline, decoder_.PauseEnds()) : deadline;
    const bool sleep_for_ever = wake == Clock::time_point::max();
    if (!sleep_for_ever) {
      const auto left =
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(wake, now) - now);
      timeout.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
      timeout.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    ppoll(&input, watch_input ? 1 : 0, sleep_for_ever ? nullptr : &timeout, &previous);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace kelvor
