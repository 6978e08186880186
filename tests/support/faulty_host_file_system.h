// A host file system that passes every call on to another one, except the
// calls a test tells it to fail: the nth write with ENOSPC, every open of a
// path with EACCES, a write that takes only part of its bytes. Calls it does
// not fail are forwarded as they are.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/forwarding_host_file_system.h"

namespace kelvor {

enum class HostCall {
  Open,
  Read,
  Write,
  Seek,
  Truncate,
  Sync,
  Close,
  FileStatus,
  SetMode,
  Status,
  LinkStatus,
  CanWrite,
  Rename,
  Remove,
  RealPath,
  OpenUnnamed,
  LinkUnnamed,
  SyncDirectory,
  OpenDirectory,
  SetOwner,
  CopyAccessList,
  ListDirectoryKinds,
  CanEnterDirectory,
  DirectoryStamp,
};

class FaultyHostFileSystem : public dos::ForwardingHostFileSystem {
 public:
  explicit FaultyHostFileSystem(dos::HostFileSystem& inner) : ForwardingHostFileSystem(inner) {}

  // Calls of `call` whose path holds `path_part` ("" for any; for handle
  // calls the path the handle was opened with) fail with `error` (an errno
  // value), from the `nth` such call on (1 = the next one), `times` times
  // (-1: from then on).
  void Fail(HostCall call, int error, std::string path_part = "", int nth = 1, int times = -1);
  // Every write takes at most `bytes` bytes (0: no limit).
  void LimitWrites(std::size_t bytes) { write_limit_ = bytes; }
  void Heal() {
    rules_.clear();
    write_limit_ = 0;
  }
  int Failures() const { return failures_; }

  int Open(const std::string& path, unsigned flags, std::uint32_t mode) override;
  std::int64_t Read(int fd, void* buffer, std::size_t size) override;
  std::int64_t Write(int fd, const void* buffer, std::size_t size) override;
  std::int64_t Seek(int fd, std::int64_t offset) override;
  int Truncate(int fd, std::int64_t size) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int FileStatus(int fd, dos::HostStatus& status) override;
  int SetMode(int fd, std::uint32_t mode) override;
  int Status(const std::string& path, dos::HostStatus& status) override;
  int LinkStatus(const std::string& path, dos::HostStatus& status) override;
  int CanWrite(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int RealPath(const std::string& path, std::string& resolved) override;
  // An unnamed file is known by its directory until it is linked in.
  int OpenUnnamed(const std::string& directory, std::uint32_t mode) override;
  int LinkUnnamed(int fd, const std::string& path) override;
  int SyncDirectory(const std::string& path) override;
  int OpenDirectory(const std::string& path) override;
  // Failed as the calls on the whole path would be.
  int StatusAt(int directory, const std::string& name, dos::HostStatus& status) override;
  int LinkStatusAt(int directory, const std::string& name, dos::HostStatus& status) override;
  int CanWriteAt(int directory, const std::string& name) override;
  int SetOwner(int fd, std::uint32_t user, std::uint32_t group) override;
  int CopyAccessList(const std::string& from, int fd) override;
  int ListDirectoryKinds(const std::string& path, const TakeListed& take) override;
  int CanEnterDirectory(const std::string& path) override;
  int DirectoryStamp(const std::string& path, dos::HostDirectoryStamp& stamp) override;

 private:
  struct Rule {
    HostCall call;
    int error;
    std::string path_part;
    int skip;   // matching calls still to pass before the failures
    int times;  // failures left; -1 for ever
  };
  // 0, or the errno this call fails with.
  int Check(HostCall call, const std::string& path);
  std::string PathOf(int fd) const;

  std::vector<Rule> rules_;
  std::map<int, std::string> open_paths_;
  std::size_t write_limit_ = 0;
  int failures_ = 0;
};

}  // namespace kelvor
