// Mouse reports as terminals send them, turned into mouse events: the SGR
// form (CSI < button ; column ; row M or m) and the older X10 form (CSI M and
// three bytes, each 32 more than its number).
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/mouse.h"

namespace kelvor {

// What the decoder keeps between reports: X10 releases do not say which
// button was let go.
struct MouseReportState {
  int pressed_button = 0;
};

// `parameters`: what stands between "CSI <" and the final byte; `release`:
// the final byte was 'm'. Nothing for motion, for buttons and wheels the
// program has no use for, and for cells outside the 80x25 screen.
std::optional<MouseEvent> SgrMouseReport(std::string_view parameters, bool release,
                                         std::chrono::steady_clock::time_point time,
                                         MouseReportState& state);

// The three bytes after "CSI M".
std::optional<MouseEvent> X10MouseReport(std::string_view bytes,
                                         std::chrono::steady_clock::time_point time,
                                         MouseReportState& state);

}  // namespace kelvor
