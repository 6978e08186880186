/*
 * Holds the fixed text of a configuration file: the question for each setting line and the three
 * lines that end a new file. Both tables are in file order, so moving an item moves its line.
 */
#include "config/config_layout.h"

#include "console/error.h"

namespace kelvor {
namespace {

constexpr std::array<std::string_view, kSettingLineCount> kLabels = {
    "BBS Name",
    "Sysop Name",
    "Line of Text",
    "",
    "File Area List Name",
    "ASCii value of Character for Underlining (1-255)",
    "Archive Shell command line (SKIP for none)",
    "Master file list name",
    "BBS Software Format (PcBoard, Spitfire, ASCii)",
    "Welcoming Include File #1 (NONE to skip)",
    "Goodbye Include File #2 (NONE to skip)",
    "Create Compressed/Color Format (Y/N)",
    "Compressed/Color File name",
    "Normal Foreground Color",
    "Normal Background Color",
    "Highlited Foreground Color",
    "Highlited Background Color",
    "Create ANSI/ASCii Bulletins (Y/N)",
    "ASCii Bulletin Filename",
    "ANSI Bulletin Filename",
};

// The count "1" covers the title and path after it.
constexpr std::array<std::string_view, 3> kTrailer = {"1", " Torvi Software Design", "VORNTAB"};

}  // namespace

std::string_view SettingLabel(int line) {
  if (line < 1 || line > kSettingLineCount) RaiseError(error::kIllegalFunctionCall);
  return kLabels[static_cast<std::size_t>(line - 1)];
}

const std::array<std::string_view, 3>& NewFileTrailer() {
  return kTrailer;
}

}  // namespace kelvor
