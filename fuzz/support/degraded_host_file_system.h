// The calls a simple host file system can answer from its others: kinds
// left unknown in listings, a directory that can be listed can be entered,
// and no change times, so every listing is made afresh.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/host_file_system.h"

namespace kelvor::fuzz {

class DegradedHostFileSystem : public dos::HostFileSystem {
 public:
  int ListDirectoryKinds(const std::string& path, const TakeListed& take) override {
    std::vector<std::string> names;
    const int result = ListDirectory(path, names);
    if (result < 0) return result;
    for (const std::string& name : names) take(name, dos::HostListedKind::Unknown);
    return 0;
  }
  int CanEnterDirectory(const std::string& path) override {
    std::vector<std::string> names;
    return ListDirectory(path, names);
  }
  int DirectoryStamp(const std::string&, dos::HostDirectoryStamp&) override { return -ENOSYS; }
};

}  // namespace kelvor::fuzz
