// The real host file system, except that listing a directory whose name is
// in the refused set fails with EACCES, as an unreadable directory does for
// an ordinary user (the tests may run as root, who can read anything).
#pragma once

#include <cerrno>
#include <set>
#include <string>

#include "platform/dos/host_file_system.h"

namespace kelvor::testing {

class RefusingHost : public dos::HostFileSystem {
 public:
  std::set<std::string> refused;  // last parts of host paths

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
    return real_.Status(path, status);
  }
  int LinkStatus(const std::string& path, dos::HostStatus& status) override {
    return real_.LinkStatus(path, status);
  }
  int CanWrite(const std::string& path) override { return real_.CanWrite(path); }
  int Rename(const std::string& from, const std::string& to) override {
    return real_.Rename(from, to);
  }
  int Remove(const std::string& path) override { return real_.Remove(path); }
  int ListDirectory(const std::string& path, std::vector<std::string>& names) override {
    const auto slash = path.find_last_of('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (refused.count(last) != 0) return -EACCES;
    return real_.ListDirectory(path, names);
  }
  int RealPath(const std::string& path, std::string& resolved) override {
    return real_.RealPath(path, resolved);
  }

 private:
  dos::HostFileSystem& real_ = dos::RealHostFileSystem();
};

}  // namespace kelvor::testing
