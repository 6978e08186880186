// 8.3 names: which host names are already valid short names, the ~N aliases
// of the others, and DOS wildcard matching on short names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/capitals.h"

namespace kelvor::dos {

// Byte order of the two texts in capitals: negative, 0 or positive.
int CompareCapitals(std::string_view a, std::string_view b);

// A character DOS allows in a short name (capitals, digits and
// ! # $ % & ' ( ) - @ ^ _ ` { } ~).
bool IsShortNameCharacter(char c);
// "NAME.EXT": 1-8 characters, optionally a point and 1-3 more, all of them
// short-name characters (capitals only).
bool IsValidShortName(std::string_view name);

// Characters no file name may hold: " * ? < > | and control characters.
bool HasForbiddenCharacter(std::string_view name);
bool HasWildcard(std::string_view name);

// The short names of one directory's entries, given its host names in sorted
// order (the answer runs parallel). A name that is a valid short name in
// capitals keeps it; the others (and a second name with the same capitals)
// get "BASE~N.EXT": up to six characters of the base, N counted in sorted
// order from 1, up to three characters of the last extension.
std::vector<std::string> ShortNamesOf(const std::vector<std::string>& sorted_host_names);

// Whether a short name ("CATLOG.CFG", "README", ".", "..") matches a DOS
// pattern ("*.CFG", "CATLOG.?F?", "*.*"): name and extension fields apart,
// `*` fills the rest of its field with `?`, `?` matches one character or the
// blank padding at the end of a field; case does not count.
bool MatchesPattern(std::string_view short_name, std::string_view pattern);

}  // namespace kelvor::dos
