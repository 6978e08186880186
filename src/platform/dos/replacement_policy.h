// What the program decides about the files it replaces, asked by the DOS
// layer at the two moments only it knows: before a new file is made in a
// directory, and when a written replacement is about to take the old one's
// place.
#pragma once

#include <string>

#include "platform/dos/dos_error.h"

namespace kelvor::dos {

class ReplacementPolicy {
 public:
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
