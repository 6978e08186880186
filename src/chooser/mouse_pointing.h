// The mouse in the chooser: a click on an entry of either list puts the
// focus there and the bar on it, a second click on it soon after is Enter,
// and the wheel moves the bar of the list under the pointer. Each event
// becomes the key code a loop acts on, so the mouse takes the same paths
// as the keys.
#pragma once

#include <chrono>

#include "chooser/chooser_state.h"
#include "platform/mouse.h"

namespace kelvor {

// Two presses on one entry within this are a double click.
inline constexpr std::chrono::milliseconds kDoubleClickTime{400};

// Acts on a mouse event in the list that has the focus. Returns 0 when the
// loop has nothing more to do (the bar may have moved); Enter for a double
// click; Up or Down for the wheel; Tab when the event asks for the other
// list, which is then set to resume at the entry pointed at (or to act on
// `pending_key` once it has the focus).
short PointAt(ChooserState& state, const MouseEvent& event);

}  // namespace kelvor
