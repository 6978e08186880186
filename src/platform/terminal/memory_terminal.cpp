#include "platform/terminal/memory_terminal.h"

#include <algorithm>

namespace kelvor {

MemoryTerminal::MemoryTerminal()
    : decoder_(TableKeySequences(), CharacterDecoder("UTF-8"), InputSource::Terminal) {}

void MemoryTerminal::Type(std::string_view bytes) {
  // Byte by byte, so that a repaint or a stop keeps its place among the keys.
  for (const char byte : bytes) {
    DecodedInput decoded;
    decoder_.Bytes(std::string_view(&byte, 1), now_, decoded);
    QueueDecoded(decoded);
  }
  DecodedInput rest;
  decoder_.EndOfBytes(rest);
  QueueDecoded(rest);
}

void MemoryTerminal::QueueDecoded(const DecodedInput& decoded) {
  for (const KeyEvent& key : decoded.keys) Press(key);
  for (const MouseEvent& event : decoded.mouse) script_.push_back({{}, {}, event});
  if (decoded.repaint) script_.push_back({{}, {}, std::nullopt, Request::Repaint});
  if (decoded.stop) script_.push_back({{}, {}, std::nullopt, Request::Stop});
}

void MemoryTerminal::Present(const Video& video) {
  shown_ = video;
}

void MemoryTerminal::WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys) {
  if (pending_signal_ != 0) return;
  if (script_.empty()) {
    if (deadline == Clock::time_point::max()) throw ScriptExhausted();
    if (deadline > now_) now_ = deadline;
    return;
  }
  if (script_.front().pause != Clock::duration::zero()) {
    // Time passes up to the deadline, or the pause ends and its keys follow.
    const Clock::time_point pause_end = now_ + script_.front().pause;
    if (deadline < pause_end) {
      script_.front().pause = pause_end - deadline;
      now_ = std::max(now_, deadline);
      return;
    }
    now_ = pause_end;
    script_.pop_front();
  }
  for (std::size_t n = 0; n < keys_per_wait_ && !script_.empty(); ++n) {
    TakeRequests();
    if (script_.empty()) break;
    ScriptItem& item = script_.front();
    if (item.pause != Clock::duration::zero()) break;
    if (item.mouse) {
      const bool taken = mouse_reports_;
      if (taken) {
        item.mouse->time = now_;
        if (mouse_events_.size() >= kMouseQueueSize) mouse_events_.pop_front();
        mouse_events_.push_back(*item.mouse);
      }
      script_.pop_front();
      // A mouse event ends the wait, with the reports that came with it (a
      // click's press and release arrive in one read of a terminal).
      const bool more_mouse = !script_.empty() && script_.front().mouse &&
                              script_.front().pause == Clock::duration::zero();
      if (taken && !more_mouse) return;
      continue;
    }
    keys.push_back(item.key);
    script_.pop_front();
  }
}

void MemoryTerminal::TakeRequests() {
  while (!script_.empty() && script_.front().request != Request::None) {
    // A stop and its continue draw the whole screen again, as Ctrl+L does.
    if (script_.front().request == Request::Stop) ++stops_;
    ++repaints_;
    script_.pop_front();
  }
}

void MemoryTerminal::Mouse(MouseAction action, int row, int column, int button) {
  MouseEvent event;
  event.action = action;
  event.button = button;
  event.row = row;
  event.column = column;
  script_.push_back({{}, {}, event});
}

// Since a delivered event ends its wait, the two arrive in separate waits.
void MemoryTerminal::Click(int row, int column) {
  Mouse(MouseAction::Press, row, column);
  Mouse(MouseAction::Release, row, column);
}

void MemoryTerminal::SetMouseReports(bool on) {
  if (on != mouse_reports_) ++mouse_report_switches_;
  mouse_reports_ = on;
  // Events not yet taken are lost with the reports.
  if (!on) mouse_events_.clear();
}

std::optional<MouseEvent> MemoryTerminal::TakeMouseEvent() {
  if (mouse_events_.empty()) return std::nullopt;
  const MouseEvent event = mouse_events_.front();
  mouse_events_.pop_front();
  return event;
}

}  // namespace kelvor
