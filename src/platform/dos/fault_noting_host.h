// A host file system that passes every call on and notes the host's reason
// for the latest failure that has a HostFault. The DOS layer answers in DOS
// codes, which fold those reasons into others; the note lets the report
// name them afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/dos_error.h"
#include "platform/dos/forwarding_host_file_system.h"

namespace kelvor::dos {

// Each override forwards its call and hands the result to Noted, which returns it unchanged, so a
// caller gets the same answer as from the wrapped host. Negative results are read as negated errno
// values, and those that HostFaultOf maps to a fault update the latest fault and a running count.
// Nothing resets either, so a caller that wants the fault of one operation compares FaultCount
// before and after it, and reads LastFault only if the count grew.
class FaultNotingHost : public ForwardingHostFileSystem {
 public:
  explicit FaultNotingHost(HostFileSystem& inner) : ForwardingHostFileSystem(inner) {}

  // How many failures with a fault were noted so far, and the latest one.
  std::uint64_t FaultCount() const { return count_; }
  // Keeps its value through later successes and through failures without a fault. The same fault
  // twice in a row shows only in the count.
  HostFault LastFault() const { return last_; }

  int Open(const std::string& path, unsigned flags, std::uint32_t mode) override {
    return Noted(ForwardingHostFileSystem::Open(path, flags, mode));
  }
  std::int64_t Read(int fd, void* buffer, std::size_t size) override {
    return Noted(ForwardingHostFileSystem::Read(fd, buffer, size));
  }
  // A short or zero count is not negative, so it is not noted here, though WriteBehind reports
  // zero as a full disk.
  std::int64_t Write(int fd, const void* buffer, std::size_t size) override {
    return Noted(ForwardingHostFileSystem::Write(fd, buffer, size));
  }
  std::int64_t Seek(int fd, std::int64_t offset) override {
    return Noted(ForwardingHostFileSystem::Seek(fd, offset));
  }
  int Truncate(int fd, std::int64_t size) override {
    return Noted(ForwardingHostFileSystem::Truncate(fd, size));
  }
  int Sync(int fd) override { return Noted(ForwardingHostFileSystem::Sync(fd)); }
  int Close(int fd) override { return Noted(ForwardingHostFileSystem::Close(fd)); }
  int FileStatus(int fd, HostStatus& status) override {
    return Noted(ForwardingHostFileSystem::FileStatus(fd, status));
  }
  int SetMode(int fd, std::uint32_t mode) override {
    return Noted(ForwardingHostFileSystem::SetMode(fd, mode));
  }
  int Status(const std::string& path, HostStatus& status) override {
    return Noted(ForwardingHostFileSystem::Status(path, status));
  }
  int LinkStatus(const std::string& path, HostStatus& status) override {
    return Noted(ForwardingHostFileSystem::LinkStatus(path, status));
  }
  int CanWrite(const std::string& path) override {
    return Noted(ForwardingHostFileSystem::CanWrite(path));
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Noted(ForwardingHostFileSystem::Rename(from, to));
  }
  // CommitReplacement removes the scratch file after a failed rename; if that removal also fails
  // with a fault, its fault replaces the rename's as the latest.
  int Remove(const std::string& path) override {
    return Noted(ForwardingHostFileSystem::Remove(path));
  }
  int RealPath(const std::string& path, std::string& resolved) override {
    return Noted(ForwardingHostFileSystem::RealPath(path, resolved));
  }
  // A failure here can be noted although the replacement still opens, since OpenReplacement goes
  // on to a scratch file.
  int OpenUnnamed(const std::string& directory, std::uint32_t mode) override {
    return Noted(ForwardingHostFileSystem::OpenUnnamed(directory, mode));
  }
  int LinkUnnamed(int fd, const std::string& path) override {
    return Noted(ForwardingHostFileSystem::LinkUnnamed(fd, path));
  }
  // CommitReplacement ignores this result, so the count can grow during a commit that returns
  // None.
  int SyncDirectory(const std::string& path) override {
    return Noted(ForwardingHostFileSystem::SyncDirectory(path));
  }
  int ListDirectoryKinds(const std::string& path, const TakeListed& take) override {
    return Noted(ForwardingHostFileSystem::ListDirectoryKinds(path, take));
  }
  int OpenDirectory(const std::string& path) override {
    return Noted(ForwardingHostFileSystem::OpenDirectory(path));
  }
  int StatusAt(int directory, const std::string& name, HostStatus& status) override {
    return Noted(ForwardingHostFileSystem::StatusAt(directory, name, status));
  }
  int LinkStatusAt(int directory, const std::string& name, HostStatus& status) override {
    return Noted(ForwardingHostFileSystem::LinkStatusAt(directory, name, status));
  }
  int CanWriteAt(int directory, const std::string& name) override {
    return Noted(ForwardingHostFileSystem::CanWriteAt(directory, name));
  }
  int CanEnterDirectory(const std::string& path) override {
    return Noted(ForwardingHostFileSystem::CanEnterDirectory(path));
  }
  int DirectoryStamp(const std::string& path, HostDirectoryStamp& stamp) override {
    return Noted(ForwardingHostFileSystem::DirectoryStamp(path, stamp));
  }
  int SetOwner(int fd, std::uint32_t user, std::uint32_t group) override {
    return Noted(ForwardingHostFileSystem::SetOwner(fd, user, group));
  }
  int CopyAccessList(const std::string& from, int fd) override {
    return Noted(ForwardingHostFileSystem::CopyAccessList(from, fd));
  }

 private:
  // A template, so that the 64-bit results of Read, Write and Seek come back at full width while
  // the other calls keep int.
  template <typename Result>
  Result Noted(Result result) {
    if (result < 0) {
      // The sign is turned back before the lookup: -EIO is looked up as EIO. Only negative results
      // are narrowed to int, so large byte counts and offsets never pass through the cast.
      if (const HostFault fault = HostFaultOf(-static_cast<int>(result));
          fault != HostFault::None) {
        // The fault and the count change together, and a failure that maps to None leaves both
        // alone, so an earlier fault is not wiped out.
        last_ = fault;
        ++count_;
      }
    }
    return result;
  }

  // None until the first noted failure, which is also when the count leaves zero.
  HostFault last_ = HostFault::None;
  std::uint64_t count_ = 0;
};

}  // namespace kelvor::dos
