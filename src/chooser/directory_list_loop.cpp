/*
 * Moves the highlight through the directory list until a key ends the loop with a status for the
 * caller. The entry under the bar is found as `directory_top` + `row`, and the moving keys change
 * just those two fields. A helper returns true when the list must be drawn again; otherwise moving
 * the bar is enough. Choosing an entry leaves its path in `target_path` and returns Rescan.
 */
#include <algorithm>
#include <optional>
#include <string>

#include "chooser/chooser_screen.h"
#include "chooser/dos_services.h"
#include "chooser/mouse_pointing.h"
#include "chooser/navigation.h"
#include "chooser/status_line.h"

namespace kelvor {

namespace {

bool BeginsWith(const ChooserState& state, int index, char wanted) {
  const std::string& entry = state.DirectoryEntry(index);
  return !entry.empty() && entry.front() == wanted;
}

// Returns true when the list is to be redrawn.
bool TypeAhead(ChooserState& state, short code) {
  // The search begins after the highlighted entry and wraps round to stop just before it. With
  // entries 0 to 9 and the bar on 5, it tries 6 to 9, then 0 to 4; without a match the bar stays
  // put.
  const char wanted = TypeAheadLetter(code);
  const int start = state.directory_top + state.row;
  int index = start + 1;
  while (index <= state.directory_last && !BeginsWith(state, index, wanted)) ++index;
  if (index > state.directory_last) {
    index = 0;
    while (index < start && !BeginsWith(state, index, wanted)) ++index;
    if (index >= start) return false;
  }
  state.directory_top = index;
  state.row = 0;
  return true;
}

// Acts on a moving key; returns true when the list is to be redrawn.
bool Move(ChooserState& state, short code) {
  switch (code) {
    case key_code::kHome:
      state.row = 0;
      state.directory_top = 0;
      return true;
    case key_code::kEnd:
      state.row = 0;
      // The last entry moves to the first line. An empty list has `directory_last` -1, hence the
      // floor of 0.
      state.directory_top = std::max(state.directory_last, 0);
      return true;
    case key_code::kDown:
      ++state.row;
      // A step past the last entry is undone before the scroll test, so the list scrolls only when
      // another entry exists. From top 0, row 11, entry 12 comes into view as top 1, row 11.
      if (state.directory_top + state.row > state.directory_last) --state.row;
      if (state.row > kDisplayLines - 1) {
        state.row = kDisplayLines - 1;
        ++state.directory_top;
        return true;
      }
      return false;
    case key_code::kUp:
      if (--state.row < 0) {
        state.row = 0;
        state.directory_top = std::max(state.directory_top - 1, 0);
        return true;
      }
      return false;
    default:
      return IsTypeAheadKey(code) && TypeAhead(state, code);
  }
}

// Enter on a drive entry: the drive's root is tried under the error trap.
bool EnterDrive(Program& program, ChooserState& state, char letter) {
  Console& console = program.console;
  const std::string root = std::string(1, letter) + ":\\";
  console.CopyPage(1, 2);
  // A -1 left from an earlier error would be taken below for a failure of this drive.
  program.ErrorFlag = 0;
  ErrorTrap(program, [&] { program.files.ChangeDirectory(root); });
  console.CopyPage(2, 1);
  if (program.ErrorFlag == -1) {
    ClearCapacityNote(console, state);
    ShowDriveError(console, state);
    return false;
  }
  ClearDriveError(console, state);
  ClearCapacityNote(console, state);
  state.target_path = root;
  // The drive must be current before the rescan, which reads the drive letter before it changes
  // directory.
  SelectDrive(program.interrupts, root);
  return true;
}

}  // namespace

ChooserStatus DirectoryListLoop(Program& program, ChooserState& state) {
  Console& console = program.console;
  state.row = state.directory_restore ? state.saved_directory_row : 0;

  while (true) {
    ShowHostNameOf(program, state, state.DirectoryEntry(state.directory_top + state.row));
    ShowDirectoryBar(console, state);
    std::optional<MouseEvent> mouse;
    short code = ReadChooserInput(state, console, mouse);
    HideDirectoryBar(console, state);
    // A mouse event arrives with code 0 and may become a key here. If it stays 0, the switch
    // reaches Move, which does nothing with it.
    if (mouse) code = PointAt(state, *mouse);

    switch (code) {
      case key_code::kEsc:
        return Cancelled;
      case key_code::kTab:
        if (state.no_files) break;
        state.directory_restore = true;
        state.saved_directory_row = state.row;
        state.focus = kFileFocus;
        return SwitchList;
      case key_code::kEnter: {
        const std::string entry = state.DirectoryEntry(state.directory_top + state.row);
        if (entry.empty()) break;  // an empty list has nothing to enter
        if (entry == "..") {
          state.target_path = "..";
          return Rescan;
        }
        if (entry.front() == '[') {
          // Drive entries look like [-C-], so the letter is at index 2. When the drive fails, the
          // loop goes on with the old listing.
          if (entry.size() > 2 && EnterDrive(program, state, entry[2])) return Rescan;
          break;
        }
        state.target_path = state.ListedPath(entry);
        return Rescan;
      }
      default:
        if (Move(state, code)) DrawDirectoryList(console, state);
    }
  }
}

}  // namespace kelvor
