/*
 * Looks up the texts of both lists, giving a blank for places outside them, and builds full paths
 * from the listed drive and directory.
 */
#include "chooser/chooser_state.h"

namespace kelvor {

namespace {
const std::string kBlank;
}

const std::string& ChooserState::GridText(int grid_column, int grid_row) const {
  if (grid_column < 0 || grid_column >= kGridColumns || grid_row < 0 || grid_row >= kGridRows) {
    return kBlank;
  }
  return file_grid[grid_column][grid_row];
}

const std::string& ChooserState::DirectoryEntry(int index) const {
  if (index < 0 || index > directory_last || index >= kDirectoryListSlots) return kBlank;
  return directory_list[index];
}

std::string ChooserState::ListedPath(const std::string& name) const {
  std::string path = listing_drive + ":\\";
  // Drive C and directory DOS give C:\DOS\name; at the root it is C:\name.
  if (!AtRoot()) path += listing_directory + "\\";
  return path + name;
}

}  // namespace kelvor
