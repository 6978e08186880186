// What the program decides about the files it writes, asked by the DOS
// layer at the moments only it knows: before a file is opened for writing,
// before a replacement is made in a directory, and when a written
// replacement is about to take the old one's place.
#pragma once

#include <string>

#include "platform/dos/dos_error.h"

namespace kelvor::dos {

// The last part of a path that is written: a link there is followed, or is
// itself the entry replaced (and so never followed).
enum class LinkAtEnd { Follow, Replace };

class ReplacementPolicy {
 public:
  // A file is to be written at `host_path`: None, and `real_path` the path
  // with every link on the way resolved; LinkRefused for a link that may not
  // be followed (nothing is written); or the failure of the walk.
  virtual DosError CheckWritePath(const std::string& host_path, LinkAtEnd at_end,
                                  std::string& real_path) = 0;
  // A replacement is about to be made in the host directory `directory`.
  virtual void BeforeReplacingIn(const std::string& directory) = 0;
  // The replacement `fd`, all written, of `target_path` (whether or not it
  // exists): None lets the commit go on; any other error ends it, and the
  // target stays as it was.
  virtual DosError BeforeCommitting(int fd, const std::string& target_path) = 0;

 protected:
  ~ReplacementPolicy() = default;
};

}  // namespace kelvor::dos
