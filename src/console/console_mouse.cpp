// The console's mouse: the terminal's reports switched on and off, and the
// events they bring queued beside the keyboard buffer.
#include "console/console.h"

namespace kelvor {

namespace {

// A pointer dragged across the screen with a button held sends one report
// per cell; nobody reads further back than this.
constexpr std::size_t kMouseQueueSize = 64;

}  // namespace

void Console::SetMouseReports(bool on) {
  if (on == mouse_reports_) return;
  mouse_reports_ = on;
  terminal_.SetMouseReports(on);
  if (!on) mouse_events_.clear();
}

std::optional<MouseEvent> Console::TakeMouseEvent() {
  if (mouse_events_.empty() && mouse_reports_) PumpKeys(terminal_.Now());
  if (mouse_events_.empty()) return std::nullopt;
  const MouseEvent event = mouse_events_.front();
  mouse_events_.pop_front();
  return event;
}

void Console::TakeTerminalMouseEvents() {
  std::vector<MouseEvent> events;
  terminal_.TakeMouseEvents(events);
  for (const MouseEvent& event : events) {
    if (mouse_events_.size() >= kMouseQueueSize) mouse_events_.pop_front();
    mouse_events_.push_back(event);
  }
}

}  // namespace kelvor
