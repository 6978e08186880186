// The real host file system, with every call counted, and a clock of the
// test's own for the change times of directories: a directory "changes"
// when the test says so, and the clock is well past it unless told not.
#pragma once

#include <array>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/host_file_system.h"
#include "support/forwarding_host_file_system.h"

namespace kelvor::testing {

class WatchedHost : public ForwardingHostFileSystem {
 public:
  // Status and write checks by whole path, and by name in an open directory.
  enum Call { kListing, kStatus, kCanWrite, kStatusAt, kCanWriteAt, kEnterCheck, kCalls };

  int Count(Call call) const { return counts_[call]; }
  void ResetCounts() { counts_ = {}; }
  // Listings of one host directory so far.
  int ListingsOf(const std::string& path) const {
    const auto found = listings_of_.find(path);
    return found == listings_of_.end() ? 0 : found->second;
  }
  // What another program's change to a directory does to its change time.
  void Touch() { ++generation_; }
  // How far the clock is past the last change (ns): well past unless told.
  static constexpr std::int64_t kWellPast = 10'000'000'000;
  std::int64_t past_change = kWellPast;
  // Change times in whole seconds, as a clock that counts seconds gives.
  bool whole_seconds = false;
  // Directories that cannot be entered, though they can be listed.
  std::vector<std::string> not_enterable;

  int Status(const std::string& path, dos::HostStatus& status) override {
    ++counts_[kStatus];
    return ForwardingHostFileSystem::Status(path, status);
  }
  int LinkStatus(const std::string& path, dos::HostStatus& status) override {
    ++counts_[kStatus];
    return ForwardingHostFileSystem::LinkStatus(path, status);
  }
  int CanWrite(const std::string& path) override {
    ++counts_[kCanWrite];
    return ForwardingHostFileSystem::CanWrite(path);
  }
  int ListDirectoryKinds(const std::string& path, const TakeListed& take) override {
    ++counts_[kListing];
    ++listings_of_[path];
    return ForwardingHostFileSystem::ListDirectoryKinds(path, take);
  }
  int StatusAt(int directory, const std::string& name, dos::HostStatus& status) override {
    ++counts_[kStatusAt];
    return ForwardingHostFileSystem::StatusAt(directory, name, status);
  }
  int LinkStatusAt(int directory, const std::string& name, dos::HostStatus& status) override {
    ++counts_[kStatusAt];
    return ForwardingHostFileSystem::LinkStatusAt(directory, name, status);
  }
  int CanWriteAt(int directory, const std::string& name) override {
    ++counts_[kCanWriteAt];
    return ForwardingHostFileSystem::CanWriteAt(directory, name);
  }
  int CanEnterDirectory(const std::string& path) override {
    ++counts_[kEnterCheck];
    for (const std::string& refused : not_enterable) {
      if (path.size() >= refused.size() &&
          path.compare(path.size() - refused.size(), refused.size(), refused) == 0)
        return -EACCES;
    }
    return ForwardingHostFileSystem::CanEnterDirectory(path);
  }
  int DirectoryStamp(const std::string& path, dos::HostDirectoryStamp& stamp) override {
    if (const int result = ForwardingHostFileSystem::DirectoryStamp(path, stamp); result < 0)
      return result;
    stamp.changed = generation_ * 1'000'000'000 + (whole_seconds ? 0 : 1'000);
    stamp.now = stamp.changed + past_change;
    return 0;
  }

 private:
  std::array<int, kCalls> counts_{};
  std::map<std::string, int> listings_of_;
  std::int64_t generation_ = 0;
};

}  // namespace kelvor::testing
