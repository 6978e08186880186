// Mouse events as a mouse driver hands them to a program: what the buttons or
// the wheel did, and the text cell under the pointer at that moment.
#pragma once

#include <chrono>

namespace kelvor {

enum class MouseAction { Press, Release, WheelUp, WheelDown };

struct MouseEvent {
  MouseAction action = MouseAction::Press;
  int button = 0;  // 0 left, 1 middle, 2 right (presses and releases)
  int row = 1;     // 1..25, the screen cell under the pointer
  int column = 1;  // 1..80
  std::chrono::steady_clock::time_point time{};
  bool operator==(const MouseEvent&) const = default;
};

}  // namespace kelvor
