// Host paths as lists of names, and one directory's names in sorted order with
// their short names: what the DOS layer matches the parts of a DOS path
// against.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_file_system.h"

namespace kelvor::dos {

// "/srv//bbs/./x/../y" -> {"srv", "bbs", "y"} (lexically; ".." above the
// root stays at the root).
std::vector<std::string> SplitHostPath(std::string_view path);
// {"srv", "bbs"} below "/data" -> "/data/srv/bbs"; nothing below "/" -> "/".
std::string JoinHostPath(std::string_view root, const std::vector<std::string>& parts,
                         std::size_t count = static_cast<std::size_t>(-1));

struct DirectoryListing {
  std::vector<std::string> names;        // sorted byte by byte
  std::vector<std::string> short_names;  // parallel to names
};

// 0 or -errno.
int ListSorted(HostFileSystem& host, const std::string& directory, DirectoryListing& listing);

// The entry a typed part names: the same host name, else the same name in
// another case (the first in sorted order), else the same short name.
std::optional<std::size_t> MatchPart(const DirectoryListing& listing, std::string_view part);

// The short name of `name` in `directory` (capitals of the name itself when
// the directory cannot be listed or does not hold it).
std::string ShortNameIn(HostFileSystem& host, const std::string& directory,
                        const std::string& name);

}  // namespace kelvor::dos
