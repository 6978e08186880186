/*
 * Rebuilds the whole listing for `target_path`: it clears what belonged to the old one, changes
 * directory, scans, builds and sorts both lists, then draws them from the top. A failed change of
 * directory does not stop it; the scan then counts as empty and the drive error is shown. The
 * builders depend on the scan results and on the cleared arrays.
 */
#include <string>

#include "chooser/chooser_screen.h"
#include "chooser/dos_services.h"
#include "chooser/sort_names.h"
#include "chooser/status_line.h"

namespace kelvor {

namespace {

void BuildFileGrid(ChooserState& state) {
  int files = 0;
  for (int slot = 0; slot < state.scan_count && files < kFileNameSlots; ++slot) {
    if (state.scan.kinds[slot] != kFileKind) continue;
    std::string& name = state.file_names[files++];
    name.assign(state.scan.names[slot]);
    if (const std::string& extension = state.scan.extensions[slot]; !extension.empty()) {
      name.push_back('.');
      name.append(extension);
    }
  }
  state.no_files = true;
  if (files == 0) return;

  SortNames(state.file_names, 0, files - 1);
  // File 27 goes to column 2, row 3. The last pass leaves the two `last_file` fields on the final
  // file, and the moving keys use them as limits.
  for (int k = 0; k < files && k < kGridColumns * kGridRows; ++k) {
    state.file_grid[k / kGridRows][k % kGridRows] = state.file_names[k];
    state.last_file_column = k / kGridRows;
    state.last_file_row = k % kGridRows;
  }
  state.no_files = false;
}

// False when the list could not hold every subdirectory.
bool BuildDirectoryList(Program& program, ChooserState& state) {
  int entries = 0;
  bool whole = true;
  auto add = [&](std::string entry) {
    // A directory with more subdirectories than the list holds shows the
    // first ones in scan order.
    if (entries < kDirectoryListSlots) {
      state.directory_list[entries++] = std::move(entry);
    } else {
      whole = false;
    }
  };
  // The parent and drive entries are added before the subdirectories, so they have their slots
  // when the list runs full. Sorting afterwards sets the order shown.
  if (!state.AtRoot()) add("..");
  const short drives = CountDrives(program.interrupts);
  for (int i = 0; i < drives; ++i) {
    add(std::string("[-") + static_cast<char>('A' + i) + "-]");
  }
  for (int slot = 0; slot < state.scan_count; ++slot) {
    if (state.scan.kinds[slot] == kDirectoryKind) add(state.scan.names[slot]);
  }
  SortNames(state.directory_list, 0, entries - 1);
  state.directory_last = entries - 1;
  return whole;
}

}  // namespace

void RefreshListing(Program& program, ChooserState& state) {
  Console& console = program.console;
  // The builders write just the slots they fill, and a blank cell is how other code knows that no
  // file is there.
  for (auto& grid_column : state.file_grid) grid_column.fill({});
  state.directory_list.fill({});
  state.directory_last = -1;
  // Saved bar positions refer to entries of the old listing.
  state.file_restore = false;
  state.directory_restore = false;
  // A press before the listing changed was on another entry.
  state.last_press.reset();
  // The same name in another directory may have a different host name, so the look-up must be made
  // again.
  state.host_name_entry.clear();
  state.listing_drive = CurrentDriveLetter(program.interrupts);

  program.ErrorFlag = 0;
  ErrorTrap(program, [&] { program.files.ChangeDirectory(state.target_path); });
  const bool changed = program.ErrorFlag == 0;
  // Asking DOS turns a target such as ".." into the real directory. After a failure the previous
  // directory is kept.
  if (changed) state.listing_directory = CurrentDirectory(program.interrupts);

  state.listed_pattern = state.ListedPath(state.pattern);
  console.MoveCursor(5, 5);
  console.PrintText(state.listed_pattern, LineEnd::No);
  // Blanks wipe the tail of a longer earlier path; with the cursor at column 25, 54 are printed.
  console.PrintText(std::string(static_cast<std::size_t>(79 - console.CursorColumn()), ' '),
                    LineEnd::Yes);

  bool scan_cut = false;
  if (!changed) {
    // Without this the files of the previous scan would be listed again. Drive entries are still
    // added, so another drive can be picked.
    state.scan_count = 0;
    ClearCapacityNote(console, state);
    ShowDriveError(console, state);
  } else {
    short failed = 0;
    ScanDirectory(program.interrupts, state.scan, state.scan_count, state.listed_pattern, failed,
                  &scan_cut);
  }

  BuildFileGrid(state);
  const bool directories_cut = !BuildDirectoryList(program, state);
  // When both limits are hit, the note about the scan is the one shown.
  if (scan_cut) {
    ShowCapacityNote(console, state, kScanCutNote);
  } else if (directories_cut) {
    ShowCapacityNote(console, state, kDirectoryCutNote);
  } else if (changed) {
    ClearCapacityNote(console, state);
  }

  state.file_top = 0;
  state.directory_top = 0;
  DrawFileGrid(console, state);
  DrawDirectoryList(console, state);

  console.MoveCursor(3, 19);
  console.PrintText(std::string(12, ' '), LineEnd::Yes);
  console.MoveCursor(3, 19);
  // The first file is shown as the current name, or a blank when there are no files.
  console.PrintText(state.GridText(0, 0), LineEnd::Yes);
}

}  // namespace kelvor
