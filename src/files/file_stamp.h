// What tells one content of a file from another without reading it: a
// replacement is a new inode, a write in place changes the change time.
#pragma once

#include <cstdint>

namespace kelvor {

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t changed = 0;  // ns since 1970
  std::uint64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

}  // namespace kelvor
