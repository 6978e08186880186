// What one run of the chooser keeps: the scan, the sorted file names laid
// out as a grid, the directory list, the highlight, the focus and the paths.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "chooser/scan_directory.h"

namespace kelvor {

enum ChooserStatus : short { Rescan = 0, Chosen = 1, Cancelled = 2, SwitchList = 3 };

inline constexpr int kFileNameSlots = 401;
inline constexpr int kGridColumns = 35;
inline constexpr int kGridRows = 12;
// As many as the scan: ".." and the drive entries take slots too.
inline constexpr int kDirectoryListSlots = kScanSlots;
inline constexpr int kDisplayColumns = 3;
inline constexpr int kDisplayLines = 12;

// Whether the file chosen (its full path) is one the caller can take; the
// chooser stays on a file it cannot.
using ChosenFileCheck = std::function<bool(const std::string& path)>;

inline constexpr int kFileFocus = 1;
inline constexpr int kDirectoryFocus = 2;

struct ChooserState {
  ScanEntry scan;
  short scan_count = 0;

  std::array<std::string, kFileNameSlots> file_names;
  std::array<std::array<std::string, kGridRows>, kGridColumns> file_grid;  // [column][row]
  int last_file_column = 0;
  int last_file_row = 0;

  std::array<std::string, kDirectoryListSlots> directory_list;
  int directory_last = -1;

  int file_top = 0;       // grid column shown leftmost
  int directory_top = 0;  // list index shown on the first line
  int column = 0;         // display column of the file highlight, 0 to 2
  int row = 0;            // highlighted row of the list that has the focus

  int focus = kFileFocus;
  bool no_files = true;
  bool file_restore = false;
  bool directory_restore = false;
  int saved_file_column = 0;
  int saved_file_row = 0;
  int saved_directory_row = 0;

  ChosenFileCheck accepts;

  std::string target_path;
  std::string listing_drive;
  std::string listing_directory;
  std::string pattern = "*.*";
  std::string listed_pattern;
  // What of row 25 is the chooser's: a note that the listing was cut at a
  // capacity, the host name of the entry under the bar (and where it starts).
  bool capacity_note = false;
  std::string host_name_text;
  // The entry that text was looked up for: the look-up is not made again
  // while the bar stays on it in the same listing.
  std::string host_name_entry;
  int host_name_column = 1;

  // The last press of the left button on an entry: a second one on the same
  // entry soon after is a double click.
  struct Press {
    int list = kFileFocus;
    int entry = 0;  // grid column * 12 + row, or the directory list index
    std::chrono::steady_clock::time_point time{};
  };
  std::optional<Press> last_press;
  // A key the next loop acts on before it reads one: what the mouse asked
  // of the other list.
  std::optional<short> pending_key;

  // The grid text of a cell; blank outside the grid.
  const std::string& GridText(int grid_column, int grid_row) const;
  // The directory list entry at an index; blank outside the list.
  const std::string& DirectoryEntry(int index) const;
  bool AtRoot() const { return listing_directory.empty(); }
  // listing drive + ":\" (+ listing directory + "\") + name.
  std::string ListedPath(const std::string& name) const;
};

}  // namespace kelvor
