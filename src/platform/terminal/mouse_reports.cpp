/*
 * Parses the two forms of mouse report into a common Report, which EventOf checks and turns into a
 * MouseEvent or into nothing. The caller's MouseReportState carries the last pressed button from a
 * press to a later release that does not name its button.
 */
#include "platform/terminal/mouse_reports.h"

#include <array>
#include <cstdint>

#include "platform/video.h"

namespace kelvor {
namespace {

constexpr int kMotionBit = 32;
constexpr int kWheelBit = 64;
constexpr int kExtraButtonsBit = 128;  // buttons 8 to 11
constexpr int kButtonBits = 3;
constexpr int kNoButton = 3;  // the X10 form's release

struct Report {
  int buttons = 0;  // the button number with its modifier and motion bits
  int column = 0;
  int row = 0;
  bool release = false;
};

std::optional<MouseEvent> EventOf(const Report& report, std::chrono::steady_clock::time_point time,
                                  MouseReportState& state) {
  // Rows and columns count from 1. This comes before any change of state, so a press outside the
  // screen does not replace the remembered button.
  if (report.row < 1 || report.row > kScreenRows || report.column < 1 ||
      report.column > kScreenColumns) {
    return std::nullopt;
  }
  if ((report.buttons & (kMotionBit | kExtraButtonsBit)) != 0) return std::nullopt;
  MouseEvent event{.row = report.row, .column = report.column, .time = time};
  const int button = report.buttons & kButtonBits;
  // The low bits pick the direction: 64 is up, 65 down, and 66 and 67 are dropped.
  if ((report.buttons & kWheelBit) != 0) {
    // Only up and down: the sideways wheel has no use here, and a wheel is
    // never let go.
    if (button > 1 || report.release) return std::nullopt;
    event.action = button == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    return event;
  }
  if (button == kNoButton) {
    if (!report.release) return std::nullopt;
    event.button = state.pressed_button;
  } else {
    event.button = button;
    // Wheel turns and releases leave the remembered button as it was.
    if (!report.release) state.pressed_button = button;
  }
  event.action = report.release ? MouseAction::Release : MouseAction::Press;
  return event;
}

}  // namespace

std::optional<MouseEvent> SgrMouseReport(std::string_view parameters, bool release,
                                         std::chrono::steady_clock::time_point time,
                                         MouseReportState& state) {
  std::array<int, 3> numbers{};
  std::size_t index = 0;
  bool digits = false;
  for (const char c : parameters) {
    if (c == ';') {
      // Refuses an empty number and a fourth one; the check also keeps index inside the array.
      if (!digits || ++index == numbers.size()) return std::nullopt;
      digits = false;
    } else if (c >= '0' && c <= '9') {
      // Far past the screen is as good as any number past it.
      if (numbers[index] < 100'000) numbers[index] = numbers[index] * 10 + (c - '0');
      digits = true;
    } else {
      return std::nullopt;
    }
  }
  // "0;10;5" passes with index 2: button 0, column 10, row 5. A trailing ';' or a missing number
  // fails.
  if (!digits || index != numbers.size() - 1) return std::nullopt;
  const Report report{
      .buttons = numbers[0], .column = numbers[1], .row = numbers[2], .release = release};
  // A report with the release bits set in SGR form is nobody's.
  if (!release && (report.buttons & kButtonBits) == kNoButton &&
      (report.buttons & kWheelBit) == 0) {
    return std::nullopt;
  }
  return EventOf(report, time, state);
}

std::optional<MouseEvent> X10MouseReport(std::string_view bytes,
                                         std::chrono::steady_clock::time_point time,
                                         MouseReportState& state) {
  if (bytes.size() != 3) return std::nullopt;
  // Made unsigned before the subtraction, or bytes from 128 up could come out negative.
  const auto number = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]) - 32; };
  const int buttons = number(0);
  Report report{.buttons = buttons, .column = number(1), .row = number(2)};
  // Bytes 35, 42, 37 give button bits 3, column 10, row 5: a release. With the wheel or motion bit
  // set, the same low bits mean no release.
  report.release =
      (buttons & (kWheelBit | kMotionBit)) == 0 && (buttons & kButtonBits) == kNoButton;
  return EventOf(report, time, state);
}

}  // namespace kelvor
