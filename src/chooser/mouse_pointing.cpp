#include "chooser/mouse_pointing.h"

#include <algorithm>
#include <optional>

#include "chooser/navigation.h"
#include "chooser/screen_layout.h"

namespace kelvor {

namespace {

using namespace layout;

constexpr int kLastGridColumn =
    kFileBarStart + kGridColumnStep * (kDisplayColumns - 1) + kFileBarWidth - 1;
constexpr int kLastDirectoryColumn = kDirectoryBarStart + kDirectoryBarWidth - 1;

// An entry shown on the screen: in which list, where its bar is, and which
// entry it is.
struct Pointed {
  int list = kFileFocus;
  int column = 0;  // display column of the file grid
  int row = 0;
  int entry = 0;
};

// The entry whose bar covers the cell, if an entry is shown there. Bars
// next to each other share a cell; it goes to the right-hand one.
std::optional<Pointed> EntryUnder(const ChooserState& state, int row, int column) {
  const int line = row - kFirstListRow;
  if (line < 0 || line >= kDisplayLines) return std::nullopt;
  if (column >= kFileBarStart && column <= kLastGridColumn) {
    const int display = std::min((column - kFileBarStart) / kGridColumnStep, kDisplayColumns - 1);
    const int grid_column = state.file_top + display;
    if (state.GridText(grid_column, line).empty()) return std::nullopt;
    return Pointed{kFileFocus, display, line, grid_column * kGridRows + line};
  }
  if (column >= kDirectoryBarStart && column <= kLastDirectoryColumn) {
    const int index = state.directory_top + line;
    if (index > state.directory_last) return std::nullopt;
    return Pointed{kDirectoryFocus, 0, line, index};
  }
  return std::nullopt;
}

// The list whose box, frame and scroll bar included, holds the cell.
std::optional<int> ListUnder(int row, int column) {
  if (row < kBoxTop || row > kBoxBottom) return std::nullopt;
  if (column >= kFileBoxLeft && column <= kFileBoxRight) return kFileFocus;
  if (column >= kDirectoryBoxLeft && column <= kDirectoryBoxRight) return kDirectoryFocus;
  return std::nullopt;
}

// The other list resumes with its bar on the pointed entry.
void ResumeAt(ChooserState& state, const Pointed& pointed) {
  if (pointed.list == kFileFocus) {
    state.file_restore = true;
    state.saved_file_column = pointed.column;
    state.saved_file_row = pointed.row;
  } else {
    state.directory_restore = true;
    state.saved_directory_row = pointed.row;
  }
}

bool SecondPressOf(const ChooserState& state, const Pointed& pointed,
                   std::chrono::steady_clock::time_point time) {
  return state.last_press && state.last_press->list == pointed.list &&
         state.last_press->entry == pointed.entry && time >= state.last_press->time &&
         time - state.last_press->time < kDoubleClickTime;
}

short Press(ChooserState& state, const MouseEvent& event) {
  const std::optional<Pointed> pointed = EntryUnder(state, event.row, event.column);
  if (!pointed) {
    state.last_press.reset();
    return 0;
  }
  const bool double_click = SecondPressOf(state, *pointed, event.time);
  if (double_click) {
    state.last_press.reset();
  } else {
    state.last_press = ChooserState::Press{pointed->list, pointed->entry, event.time};
  }
  if (pointed->list != state.focus) {
    ResumeAt(state, *pointed);
    if (double_click) state.pending_key = key_code::kEnter;
    return key_code::kTab;
  }
  state.row = pointed->row;
  if (pointed->list == kFileFocus) state.column = pointed->column;
  return double_click ? key_code::kEnter : 0;
}

short Wheel(ChooserState& state, const MouseEvent& event) {
  const std::optional<int> list = ListUnder(event.row, event.column);
  if (!list || (*list == kFileFocus && state.no_files)) return 0;
  const short key = event.action == MouseAction::WheelUp ? key_code::kUp : key_code::kDown;
  if (*list == state.focus) return key;
  state.pending_key = key;
  return key_code::kTab;
}

}  // namespace

short PointAt(ChooserState& state, const MouseEvent& event) {
  switch (event.action) {
    case MouseAction::Press:
      return event.button == 0 ? Press(state, event) : 0;
    case MouseAction::WheelUp:
    case MouseAction::WheelDown:
      return Wheel(state, event);
    case MouseAction::Release:
      break;
  }
  return 0;
}

}  // namespace kelvor
