// Symbolic links on the way to a file that is written. In a directory that
// is sticky and world-writable (/tmp, a shared lists directory) anyone may
// plant a link; following it would write wherever its maker chose, with the
// writer's rights. Such a link is followed only where the kernel's
// protected-symlinks rule would follow it, whatever that setting is here:
// when it belongs to the writer or to the directory's owner. A link
// elsewhere only someone who may write that directory can have made.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/host_file_system.h"
#include "platform/dos/replacement_policy.h"

namespace kelvor {

// Whether a link whose status is `link`, in a directory whose status is
// `directory`, may be followed by the user `user`.
bool LinkMayBeFollowed(const dos::HostStatus& link, const dos::HostStatus& directory,
                       std::uint32_t user);

// A link met on the way that may not be followed.
struct RefusedLink {
  std::string path;  // the link itself, as reached
  std::uint32_t owner = 0;
};

struct LinkWalk {
  // 0; 1 when a link was refused (`refused` says which); or -errno.
  int result = 0;
  // The absolute path with every followed link resolved; below the first
  // part that does not exist yet, the rest as given.
  std::string real_path;
  RefusedLink refused;
};

// Walks the absolute host path part by part, each link checked in the
// directory that holds it (its status against the directory's, both by
// descriptor) before its target is walked in its place.
LinkWalk WalkLinks(dos::HostFileSystem& host, const std::string& path, dos::LinkAtEnd at_end);

}  // namespace kelvor
