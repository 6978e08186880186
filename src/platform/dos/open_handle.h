// One open DOS file handle (inside the DOS layer only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace kelvor::dos {

struct Dos::OpenHandle {
  int fd = -1;  // -1 for the devices
  EntryKind kind = EntryKind::File;
  bool readable = false;
  bool writable = false;
  // A replacement: the file it is to replace, and the scratch file the
  // handle writes ("" while that file has no name yet: an unnamed one gets
  // its name only at the commit). Its writes collect in `behind` and go to
  // the host in large pieces: only the commit makes them count.
  bool replacement = false;
  std::string scratch_path;
  std::string target_path;
  std::vector<char> behind;
  // The host file, to tell other handles on it that it changed.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  // Read-ahead of a handle opened for reading only: the host is read in
  // large pieces, whatever size the caller asks for, as a disk cache does.
  std::vector<char> ahead;
  std::size_t ahead_next = 0;
  std::uint64_t position = 0;  // of the next byte the caller reads
};

inline constexpr std::size_t kReadAheadSize = 64 * 1024;
inline constexpr std::size_t kWriteBehindSize = 64 * 1024;

}  // namespace kelvor::dos
