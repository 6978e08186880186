// The path lines of the entries added after the built-in one (lines 25, 27,
// ...), followed through the drive settings to the host: each must name a
// directory there.
#pragma once

#include <string>
#include <vector>

#include "config/configuration_check.h"
#include "config/configuration_text.h"
#include "platform/dos/dos.h"

namespace kelvor {

inline constexpr std::size_t kFirstAddedPathLine = 25;

// `file_full_name` is the checked file's full name (ResolvedName): a path
// without a drive or a leading backslash is taken from the drive and
// directory that hold the file, a path with a leading backslash from its
// drive.
std::vector<CheckProblem> PathProblems(dos::Dos& dos, const std::string& file_full_name,
                                       const std::vector<TextLine>& lines);

// The name a path line is looked up by.
std::string PathToLookUp(std::string_view path, const std::string& file_full_name);

}  // namespace kelvor
