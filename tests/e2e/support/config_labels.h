// The nineteen question labels of the new-configuration editor, in their
// order, as the end-to-end tests expect to see them.
#pragma once

#include <string>
#include <vector>

namespace kelvor::e2e {

inline const std::vector<std::string> kLabels = {
    "BBS Name",
    "Sysop Name",
    "Line of Text",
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

}  // namespace kelvor::e2e
