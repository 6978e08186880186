// The console's mouse: the terminal's reports and the events they bring are
// the terminal's own; the console only forwards the switch and the events.
#include "console/console.h"

namespace kelvor {

void Console::SetMouseReports(bool on) {
  terminal_.SetMouseReports(on);
}

std::optional<MouseEvent> Console::TakeMouseEvent() {
  // What the last wait decoded: the terminal is not read again for it.
  return terminal_.TakeMouseEvent();
}

}  // namespace kelvor
