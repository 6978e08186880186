// POSIX access lists of the machine's own file system (libacl), for its
// HostFileSystem: each call as the interface describes it.
#pragma once

#include <string>

namespace kelvor::dos {

int CopyHostAccessList(const std::string& from, int fd);
int SameHostAccessList(const std::string& from, int fd);

}  // namespace kelvor::dos
