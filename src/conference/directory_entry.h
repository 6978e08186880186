// The directory step of the add-paths operation: a conference's directory
// list file shown 18 records to a page, and each chosen record appended to the
// open configuration file as a two-line path entry.
#pragma once

#include <string>
#include <string_view>

#include "conference/config_rewrite.h"
#include "program/program.h"

namespace kelvor {

// One 96-byte record of a directory list file.
inline constexpr int kPathTextWidth = 30;
inline constexpr int kIgnoredTextWidth = 30;
inline constexpr int kDescriptionWidth = 35;
inline constexpr int kIgnoredByteWidth = 1;
inline constexpr int kDirListRecordSize =
    kPathTextWidth + kIgnoredTextWidth + kDescriptionWidth + kIgnoredByteWidth;
inline constexpr int kRecordsPerPage = 18;

struct DirListRecord {
  std::string PathText;
  std::string Description;
};

// Runs with the text window at rows 2-24; returns with that window set and
// cleared. Each pick is added to the configuration file at once, with its
// count (AddPathEntry); a pick that would take the count past what it can
// hold, or a record whose description or path holds CR, LF or NUL, beeps
// instead and adds nothing.
// `counted` follows the picks (AddPathEntry).
void AddDirectories(Program& program, std::string_view conference_name,
                    std::string_view dir_list_file, CountedFile& counted);
void AddDirectories(Program& program, std::string_view conference_name,
                    std::string_view dir_list_file);

}  // namespace kelvor
