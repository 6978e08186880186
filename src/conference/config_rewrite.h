// Brings line 21 of the configuration file (the entry count) up to date with
// the two-line path entries that follow it.
#pragma once

#include <string>

#include "program/program.h"

namespace kelvor {

inline constexpr int kSettingLinesBeforeCount = 20;
inline constexpr int kEntryCountLine = 21;

// The count as the configuration file holds it: the digits alone.
std::string CountText(int entry_count);

// Runs with every file closed. A right count, or a file that ends before its
// count line, leaves the file untouched; a wrong count replaces the file
// whole, so a failure leaves the old one.
void RewriteConfigFile(Program& program);

}  // namespace kelvor
