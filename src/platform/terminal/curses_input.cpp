#include "platform/terminal/curses_input.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/terminal/key_codes.h"
#include "platform/terminal/signals.h"

namespace kelvor {
namespace {

// A flood of keys is handed over in batches, so a wait always returns.
constexpr int kMaxCharactersPerWait = 512;

}  // namespace

CursesInput::CursesInput(InputSource source, CursesDisplay& display)
    : source_(source), display_(display), decoder_(LearnKeyCodes(), source) {}

void CursesInput::TakeWaitingKeys(std::vector<KeyEvent>& keys) {
  if (input_closed_ || source_ != InputSource::Terminal) return;
  const std::size_t before = keys.size();
  Drain(keys);
  DropKeysWhileTooSmall(keys, before);
}

int CursesInput::PendingSignal() const {
  if (const int signal = ReceivedEndingSignal(); signal != 0) return signal;
  return input_hung_up_ ? SIGHUP : 0;
}

void CursesInput::DropKeysWhileTooSmall(std::vector<KeyEvent>& keys, std::size_t from) {
  if (!display_.TooSmall() || keys.size() <= from) return;
  const auto dropped = std::remove_if(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end(),
                                      [](const KeyEvent& key) { return key.character != 3; });
  if (dropped == keys.end()) return;
  keys.erase(dropped, keys.end());
  display_.Bell();
}

bool CursesInput::Drain(std::vector<KeyEvent>& keys) {
  const bool one_at_a_time = source_ == InputSource::Pipe;
  if (one_at_a_time && !decoded_.empty()) {
    keys.push_back(decoded_.front());
    decoded_.pop_front();
    return true;
  }
  std::vector<KeyEvent> read;
  bool read_any = false;
  for (int count = 0; count < kMaxCharactersPerWait; ++count) {
    wint_t character = 0;
    const int result = wget_wch(stdscr, &character);
    if (result == ERR) {
      decoder_.EndOfInput(Clock::now(), read);
      break;
    }
    read_any = true;
    if (result == KEY_CODE_YES) {
      if (character == KEY_RESIZE) {
        display_.Resized();
      } else {
        decoder_.KeyCode(static_cast<int>(character), read);
      }
    } else {
      decoder_.Character(static_cast<char32_t>(character), read);
    }
    if (one_at_a_time && !read.empty()) break;
  }
  if (!one_at_a_time) {
    keys.insert(keys.end(), read.begin(), read.end());
    return read_any;
  }
  decoded_.insert(decoded_.end(), read.begin(), read.end());
  if (!decoded_.empty()) {
    keys.push_back(decoded_.front());
    decoded_.pop_front();
  }
  return read_any;
}

bool CursesInput::InputAtEnd(short events) const {
  if (events & POLLNVAL) return true;
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0) return false;
  // Readable with nothing to read, or hung up: the input has ended.
  return (events & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void CursesInput::WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys) {
  // Ending signals (and the resize signal curses catches) are let through
  // only inside ppoll, so none slips in between the check and the wait.
  sigset_t blocked = EndingSignals();
  sigaddset(&blocked, SIGWINCH);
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
  while (PendingSignal() == 0) {
    bool read_any = false;
    if (reading()) {
      read_any = Drain(keys);
    } else {
      display_.FollowSize();  // without reading: a byte read past would be lost
    }
    DropKeysWhileTooSmall(keys, keys_before);
    if (keys.size() > keys_before) break;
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
    const int ready =
        ppoll(&input, watch_input ? 1 : 0, sleep_for_ever ? nullptr : &timeout, &previous);
    if (ready > 0 && !read_any && InputAtEnd(input.revents)) input_closed_ = true;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace kelvor
