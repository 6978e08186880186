// Host paths as lists of names, and the kept listings of directories with
// their short names: what the DOS layer matches the parts of a DOS path
// against.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/directory_listing.h"
#include "platform/dos/listing_cache.h"

namespace kelvor::dos {

// "/srv//bbs/./x/../y" -> {"srv", "bbs", "y"} (lexically; ".." above the
// root stays at the root).
std::vector<std::string> SplitHostPath(std::string_view path);
// {"srv", "bbs"} below "/data" -> "/data/srv/bbs"; nothing below "/" -> "/".
std::string JoinHostPath(std::string_view root, const std::vector<std::string>& parts,
                         std::size_t count = static_cast<std::size_t>(-1));

// The directory that holds a host path ("/" for the root's entries).
inline std::string ParentOf(const std::string& host_path) {
  const std::size_t slash = host_path.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : host_path.substr(0, slash);
}

inline std::string_view LastNameOf(const std::string& host_path) {
  const std::size_t slash = host_path.rfind('/');
  return slash == std::string::npos ? std::string_view(host_path)
                                    : std::string_view(host_path).substr(slash + 1);
}

}  // namespace kelvor::dos
