// A host file system that passes every call on to another one (the real one
// unless told). A wrapper derives from it and overrides only the calls it
// watches or changes; a call added to the interface is added here once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos/host_file_system.h"

namespace kelvor::dos {

// Keeps a reference to another host file system and answers each call by making the same call
// there with the same arguments. Results, negative errno values and filled output arguments come
// back untouched, and nothing is retried, cached or checked on the way. No override calls another
// one, so a wrapper that changes Status does not thereby change StatusAt or LinkStatus; it must
// override each form it cares about. Descriptors belong to the inner system, and so a wrapper that
// makes up its own must also override the calls that take one.
class ForwardingHostFileSystem : public HostFileSystem {
 public:
  // Only the reference is kept, so `inner` must outlive this object. The default meets this with
  // an object that lasts until the program's static objects are destroyed.
  explicit ForwardingHostFileSystem(HostFileSystem& inner = RealHostFileSystem()) : inner_(inner) {}

  int Open(const std::string& path, unsigned flags, std::uint32_t mode) override {
    return inner_.Open(path, flags, mode);
  }
  // A short count comes back as it is; there is no loop here that fills the buffer.
  std::int64_t Read(int fd, void* buffer, std::size_t size) override {
    return inner_.Read(fd, buffer, size);
  }
  std::int64_t Write(int fd, const void* buffer, std::size_t size) override {
    return inner_.Write(fd, buffer, size);
  }
  std::int64_t Seek(int fd, std::int64_t offset) override { return inner_.Seek(fd, offset); }
  int Truncate(int fd, std::int64_t size) override { return inner_.Truncate(fd, size); }
  int Sync(int fd) override { return inner_.Sync(fd); }
  int Close(int fd) override { return inner_.Close(fd); }
  int FileStatus(int fd, HostStatus& status) override { return inner_.FileStatus(fd, status); }
  int SetMode(int fd, std::uint32_t mode) override { return inner_.SetMode(fd, mode); }
  int Status(const std::string& path, HostStatus& status) override {
    return inner_.Status(path, status);
  }
  int LinkStatus(const std::string& path, HostStatus& status) override {
    return inner_.LinkStatus(path, status);
  }
  int CanWrite(const std::string& path) override { return inner_.CanWrite(path); }
  int Rename(const std::string& from, const std::string& to) override {
    return inner_.Rename(from, to);
  }
  int Remove(const std::string& path) override { return inner_.Remove(path); }
  int RealPath(const std::string& path, std::string& resolved) override {
    return inner_.RealPath(path, resolved);
  }
  // A wrapper that answers -EOPNOTSUPP here sends the caller to its named scratch file, even on a
  // host that can make unnamed ones.
  int OpenUnnamed(const std::string& directory, std::uint32_t mode) override {
    return inner_.OpenUnnamed(directory, mode);
  }
  int LinkUnnamed(int fd, const std::string& path) override { return inner_.LinkUnnamed(fd, path); }
  int SyncDirectory(const std::string& path) override { return inner_.SyncDirectory(path); }
  int ProcessId() override { return inner_.ProcessId(); }
  std::uint32_t UserId() override { return inner_.UserId(); }
  bool ProcessRunning(int process_id) override { return inner_.ProcessRunning(process_id); }
  // `take` goes straight to the inner listing, so the entries do not pass through this class. A
  // wrapper that hides or changes entries must hand the inner call a callback of its own.
  int ListDirectoryKinds(const std::string& path, const TakeListed& take) override {
    return inner_.ListDirectoryKinds(path, take);
  }
  int OpenDirectory(const std::string& path) override { return inner_.OpenDirectory(path); }
  // `directory` must come from OpenDirectory of the same inner system, as its number means nothing
  // to another one.
  int StatusAt(int directory, const std::string& name, HostStatus& status) override {
    return inner_.StatusAt(directory, name, status);
  }
  int LinkStatusAt(int directory, const std::string& name, HostStatus& status) override {
    return inner_.LinkStatusAt(directory, name, status);
  }
  int CanWriteAt(int directory, const std::string& name) override {
    return inner_.CanWriteAt(directory, name);
  }
  int ReadLinkAt(int directory, const std::string& name, std::string& target) override {
    return inner_.ReadLinkAt(directory, name, target);
  }
  int CanEnterDirectory(const std::string& path) override { return inner_.CanEnterDirectory(path); }
  int DirectoryStamp(const std::string& path, HostDirectoryStamp& stamp) override {
    return inner_.DirectoryStamp(path, stamp);
  }
  int SetOwner(int fd, std::uint32_t user, std::uint32_t group) override {
    return inner_.SetOwner(fd, user, group);
  }
  int CopyAccessList(const std::string& from, int fd) override {
    return inner_.CopyAccessList(from, fd);
  }
  int SameAccessList(const std::string& from, int fd) override {
    return inner_.SameAccessList(from, fd);
  }
  std::string UserName(std::uint32_t user) override { return inner_.UserName(user); }
  std::string GroupName(std::uint32_t group) override { return inner_.GroupName(group); }
  std::string MachineName() override { return inner_.MachineName(); }
  int TryLockExclusive(int fd) override { return inner_.TryLockExclusive(fd); }
  int HoldName(const std::string& name) override { return inner_.HoldName(name); }
  int NameHolder(const std::string& name, std::uint32_t& user) override {
    return inner_.NameHolder(name, user);
  }

 private:
  // Not owned. As a reference it cannot be pointed elsewhere later, which also rules out assigning
  // one wrapper to another.
  HostFileSystem& inner_;
};

}  // namespace kelvor::dos
