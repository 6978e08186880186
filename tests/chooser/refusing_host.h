// The real host file system, except that listing or entering a directory
// whose name is in the refused set fails with EACCES, as an unreadable
// directory does for an ordinary user (the tests may run as root, who can
// read anything).
#pragma once

#include <cerrno>
#include <set>
#include <string>

#include "platform/dos/host_file_system.h"
#include "support/forwarding_host_file_system.h"

namespace kelvor::testing {

class RefusingHost : public ForwardingHostFileSystem {
 public:
  std::set<std::string> refused;  // last parts of host paths

  int ListDirectoryKinds(const std::string& path, const TakeListed& take) override {
    if (Refused(path)) return -EACCES;
    return ForwardingHostFileSystem::ListDirectoryKinds(path, take);
  }
  int CanEnterDirectory(const std::string& path) override {
    if (Refused(path)) return -EACCES;
    return ForwardingHostFileSystem::CanEnterDirectory(path);
  }

 private:
  bool Refused(const std::string& path) const {
    const auto slash = path.find_last_of('/');
    return refused.count(slash == std::string::npos ? path : path.substr(slash + 1)) != 0;
  }
};

}  // namespace kelvor::testing
