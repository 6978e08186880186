// 8.3 names: which host names are already valid short names, the ~N aliases
// of the others, and DOS wildcard matching on short names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/capitals.h"
#include "platform/dos/host_file_system.h"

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

// A short name as a directory entry holds it: the base padded with blanks
// to 8 characters, the extension to 3 ("CATLOG  CFG"). All zero for none.
using FcbName = std::array<char, 11>;
// "CATLOG.CFG" -> "CATLOG  CFG"; "." and ".." as they are.
FcbName FcbNameOf(std::string_view short_name);
// "CATLOG  CFG" -> "CATLOG.CFG"; "" for none.
std::string ShortNameText(const FcbName& name);
inline bool HasShortName(const FcbName& name) {
  return name[0] != 0;
}

// One entry of a listing as the DOS layer keeps it: its short name and the
// kind its listing told.
struct ListedEntry {
  FcbName short_name{};
  HostListedKind kind = HostListedKind::Unknown;
};
static_assert(sizeof(ListedEntry) == 12);

// Names side by side in one block: name i is the bytes from offsets[i] up to
// offsets[i + 1].
struct NameTable {
  const char* bytes = nullptr;
  const std::uint32_t* offsets = nullptr;  // count + 1 of them
  std::size_t count = 0;
  std::string_view operator[](std::size_t i) const {
    return {bytes + offsets[i], static_cast<std::size_t>(offsets[i + 1] - offsets[i])};
  }
};

// Gives one directory's entries their short names; `sorted` lists the
// entries in sorted host-name order. A name that is a valid short name in
// capitals keeps it; the others (and a second name with the same capitals)
// get "BASE~N.EXT": up to six characters of the base, N counted in sorted
// order from 1, up to three characters of the last extension. A name past
// the ten millionth of one stem gets none. `growing`, if given, is told the
// bytes the naming's own tables are about to hold before they grow.
void GiveShortNames(const NameTable& names, std::span<const std::uint32_t> sorted,
                    std::span<ListedEntry> entries,
                    const std::function<void(std::size_t bytes)>& growing = {});

// Whether a short name ("CATLOG.CFG", "README", ".", "..") matches a DOS
// pattern ("*.CFG", "CATLOG.?F?", "*.*"): name and extension fields apart,
// `*` fills the rest of its field with `?`, `?` matches one character or the
// blank padding at the end of a field; case does not count.
bool MatchesPattern(std::string_view short_name, std::string_view pattern);
// The same on the entry forms; the pattern's from FcbPatternOf.
bool MatchesPattern(const FcbName& short_name, const FcbName& pattern);
FcbName FcbPatternOf(std::string_view pattern);

}  // namespace kelvor::dos
