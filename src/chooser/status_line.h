// Row 25 of the chooser: "Drive Error", the notes that a listing was cut at
// a capacity, and the host name of the entry under the bar when its short
// name is an alias. Each keeps its own lifetime; the host name shows only
// while the row holds nothing else. A note blanks whatever an earlier one
// left before it is written, so no leftover stands beside it.
#pragma once

#include <string>
#include <string_view>

#include "chooser/chooser_state.h"
#include "console/console.h"
#include "program/program.h"

namespace kelvor {

// The tone and the blinking "Drive Error".
void ShowDriveError(Console& console, ChooserState& state);
// "NAME is not a configuration file", in the style of "Drive Error" and
// blanked with it.
void ShowNotAConfiguration(Console& console, ChooserState& state, std::string_view name);
inline constexpr std::string_view kNotAConfiguration = " is not a configuration file";
// Blanks where "Drive Error" stands (after a drive was selected), and with
// it any other note of row 25.
void ClearDriveError(Console& console, ChooserState& state);

// A listing cut at a capacity says so, in the same blinking white, until it
// is cleared (by a listing that is whole, by "Drive Error", or where "Drive
// Error" is blanked).
void ShowCapacityNote(Console& console, ChooserState& state, std::string_view text);
void ClearCapacityNote(Console& console, ChooserState& state);
inline constexpr std::string_view kScanCutNote = "Only the first 401 entries are listed";
inline constexpr std::string_view kDirectoryCutNote =
    "Only the first 401 directory entries are listed";

// "CATLOG~1.CFG is catlog-games.cfg" for an entry of the listing whose short
// name is an alias, in 7 on 0, centred and cut in the middle to the row's
// 80 columns; for any other entry the host-name text is cleared, and only
// that text.
void ShowHostNameOf(Program& program, ChooserState& state, const std::string& entry);
void ClearHostName(Console& console, ChooserState& state);

}  // namespace kelvor
