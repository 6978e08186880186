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

namespace kelvor::testing {

class WatchedHost : public dos::HostFileSystem {
 public:
  enum Call { kListing, kStatus, kCanWrite, kEnterCheck, kCalls };

  int Count(Call call) const { return counts_[call]; }
  void ResetCounts() { counts_ = {}; }
  // Listings of one host directory so far.
  int ListingsOf(const std::string& path) const {
    const auto found = listings_of_.find(path);
    return found == listings_of_.end() ? 0 : found->second;
  }
  // What another program's change to a directory does to its change time.
  void Touch() { ++generation_; }
  // Whether the clock has moved on well past the last change.
  bool settled = true;
  // Directories that cannot be entered, though they can be listed.
  std::vector<std::string> not_enterable;

  int Open(const std::string& path, unsigned flags, std::uint32_t mode) override {
    return real_.Open(path, flags, mode);
  }
  std::int64_t Read(int fd, void* buffer, std::size_t size) override {
    return real_.Read(fd, buffer, size);
  }
  std::int64_t Write(int fd, const void* buffer, std::size_t size) override {
    return real_.Write(fd, buffer, size);
  }
  std::int64_t Seek(int fd, std::int64_t offset) override { return real_.Seek(fd, offset); }
  int Truncate(int fd, std::int64_t size) override { return real_.Truncate(fd, size); }
  int Sync(int fd) override { return real_.Sync(fd); }
  int Close(int fd) override { return real_.Close(fd); }
  int FileStatus(int fd, dos::HostStatus& status) override { return real_.FileStatus(fd, status); }
  int SetMode(int fd, std::uint32_t mode) override { return real_.SetMode(fd, mode); }
  int Status(const std::string& path, dos::HostStatus& status) override {
    ++counts_[kStatus];
    return real_.Status(path, status);
  }
  int LinkStatus(const std::string& path, dos::HostStatus& status) override {
    ++counts_[kStatus];
    return real_.LinkStatus(path, status);
  }
  int CanWrite(const std::string& path) override {
    ++counts_[kCanWrite];
    return real_.CanWrite(path);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return real_.Rename(from, to);
  }
  int Remove(const std::string& path) override { return real_.Remove(path); }
  int ListDirectory(const std::string& path, std::vector<std::string>& names) override {
    ++counts_[kListing];
    ++listings_of_[path];
    return real_.ListDirectory(path, names);
  }
  int RealPath(const std::string& path, std::string& resolved) override {
    return real_.RealPath(path, resolved);
  }
  int OpenUnnamed(const std::string& directory, std::uint32_t mode) override {
    return real_.OpenUnnamed(directory, mode);
  }
  int LinkUnnamed(int fd, const std::string& path) override { return real_.LinkUnnamed(fd, path); }
  int SyncDirectory(const std::string& path) override { return real_.SyncDirectory(path); }
  int ListDirectoryKinds(const std::string& path, std::vector<std::string>& names,
                         std::vector<dos::HostListedKind>& kinds) override {
    ++counts_[kListing];
    ++listings_of_[path];
    return real_.ListDirectoryKinds(path, names, kinds);
  }
  int CanEnterDirectory(const std::string& path) override {
    ++counts_[kEnterCheck];
    for (const std::string& refused : not_enterable) {
      if (path.size() >= refused.size() &&
          path.compare(path.size() - refused.size(), refused.size(), refused) == 0)
        return -EACCES;
    }
    return real_.CanEnterDirectory(path);
  }
  int DirectoryStamp(const std::string& path, dos::HostDirectoryStamp& stamp) override {
    if (const int result = real_.DirectoryStamp(path, stamp); result < 0) return result;
    stamp.changed = generation_;
    stamp.now = generation_ + (settled ? 1'000'000'000 : 1'000'000);
    return 0;
  }

 private:
  dos::HostFileSystem& real_ = dos::RealHostFileSystem();
  std::array<int, kCalls> counts_{};
  std::map<std::string, int> listings_of_;
  std::int64_t generation_ = 0;
};

}  // namespace kelvor::testing
