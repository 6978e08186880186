// A host file system in memory for the fuzzers: regular files and
// directories under "/", unnamed files linked in later, no links, every call
// answered at once. Each change moves a clock on, so a directory's change
// time tells every change apart. Listings leave every kind unknown and there
// are no directory stamps, as on the simplest file systems: each listing is
// made afresh and each entry asked for its status.
#pragma once

#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/host_file_system.h"

namespace kelvor::fuzz {

class MemoryHostFileSystem final : public dos::HostFileSystem {
 public:
  MemoryHostFileSystem();

  // Set-up and checks of the fuzzers (parents are made as needed).
  void MakeDirectory(const std::string& path);
  void WriteFile(const std::string& path, std::string bytes);
  bool Exists(const std::string& path) const { return nodes_.count(path) != 0; }
  std::string FileBytes(const std::string& path) const;
  // Every path below `directory`, itself left out.
  std::vector<std::string> PathsBelow(const std::string& directory) const;
  int OpenCount() const { return static_cast<int>(open_.size()); }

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
  int OpenDirectory(const std::string& path) override;
  int StatusAt(int directory, const std::string& name, dos::HostStatus& status) override;
  int LinkStatusAt(int directory, const std::string& name, dos::HostStatus& status) override;
  int CanWriteAt(int directory, const std::string& name) override;
  int OpenUnnamed(const std::string& directory, std::uint32_t mode) override;
  int LinkUnnamed(int fd, const std::string& path) override;
  int SyncDirectory(const std::string& path) override;
  int ListDirectoryKinds(const std::string& path, const TakeListed& take) override;
  int CanEnterDirectory(const std::string& path) override;
  int DirectoryStamp(const std::string&, dos::HostDirectoryStamp&) override { return -ENOSYS; }
  int ProcessId() override { return 4242; }
  std::uint32_t UserId() override { return 1000; }
  bool ProcessRunning(int process_id) override { return process_id == ProcessId(); }
  int SetOwner(int fd, std::uint32_t user, std::uint32_t group) override;
  int CopyAccessList(const std::string&, int) override { return 0; }
  int SameAccessList(const std::string&, int) override { return 1; }
  std::string UserName(std::uint32_t user) override { return "user " + std::to_string(user); }
  std::string GroupName(std::uint32_t group) override { return "group " + std::to_string(group); }
  std::string MachineName() override { return "memory"; }
  // One process alone: every lock is free, and no name can be held.
  int TryLockExclusive(int) override { return 0; }
  int HoldName(const std::string&) override { return -ENOSYS; }
  int NameHolder(const std::string&, std::uint32_t&) override { return -ENOSYS; }
  // No links: every name is a file or a directory.
  int ReadLinkAt(int, const std::string&, std::string&) override { return -EINVAL; }

 private:
  struct Node {
    bool directory = false;
    std::shared_ptr<std::string> bytes;  // shared with the open descriptors
    std::uint32_t mode = 0644;
    std::uint32_t owner = 1000;
    std::uint32_t group = 1000;
    std::int64_t modified = 0;
    std::uint64_t inode = 0;
  };
  struct OpenFile {
    std::shared_ptr<std::string> bytes;
    std::string path;  // "" for an unnamed file
    Node unnamed;      // an unnamed file's own node until it is linked in
    std::size_t offset = 0;
    bool readable = false;
    bool writable = false;
  };

  // The normalised form of an absolute path ("/a/b"), or "" when it is not one.
  static std::string Normal(const std::string& path);
  static std::string Parent(const std::string& path);
  Node* Find(const std::string& path);
  OpenFile* FindOpen(int fd);
  // The node an open file stands for: its named node, or its own.
  Node& NodeOf(OpenFile& file);
  void Touch(const std::string& directory);
  void Fill(const Node& node, dos::HostStatus& status) const;

  std::map<std::string, Node> nodes_;
  std::map<int, OpenFile> open_;
  int next_fd_ = 3;
  std::int64_t clock_ = 1'000'000;
  std::uint64_t next_inode_ = 1;
};

}  // namespace kelvor::fuzz
