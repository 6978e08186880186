// One open DOS file handle (inside the DOS layer only).
#pragma once

#include <string>

#include "platform/dos/dos.h"

namespace kelvor::dos {

struct Dos::OpenHandle {
  int fd = -1;  // -1 for the devices
  EntryKind kind = EntryKind::File;
  bool readable = false;
  bool writable = false;
  // A replacement: the scratch file the handle writes and the file it is to
  // replace.
  std::string scratch_path;
  std::string target_path;
};

}  // namespace kelvor::dos
