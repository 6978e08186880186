// The lines of a configuration file as the editor writes them: twenty setting
// lines (line 4 reserved and empty), the entry count and the built-in entry.
#pragma once

#include <array>
#include <string_view>

namespace kelvor {

inline constexpr int kSettingLineCount = 20;
inline constexpr int kReservedSettingLine = 4;

// The question asked for setting line 1..20; empty for the reserved line,
// which is written without a question.
std::string_view SettingLabel(int line);

// Lines 21 to 23 of a new file: the entry count (one entry follows) and the
// built-in path entry.
const std::array<std::string_view, 3>& NewFileTrailer();

}  // namespace kelvor
