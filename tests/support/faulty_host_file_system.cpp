/*
 * Puts each host call to a list of failure rules before passing it on. Each override gives Check
 * the kind of call and a path; an errno from there comes back negated and, except in Close, the
 * host beneath is not touched. Calls on a descriptor have no path of their own, so open_paths_
 * remembers one from the opening call until Close. A descriptor not opened through this object has
 * an empty path, which only rules without a path part match.
 */
#include "support/faulty_host_file_system.h"

#include <algorithm>

namespace kelvor {

// Rules add up rather than replace each other. nth counts from 1 and skip from 0, so nth = 3 lets
// two matching calls through and fails the third.
void FaultyHostFileSystem::Fail(HostCall call, int error, std::string path_part, int nth,
                                int times) {
  rules_.push_back(Rule{call, error, std::move(path_part), nth - 1, times});
}

// Rules are tried in the order they were added, and the first one that fires ends the search, so
// later rules do not count that call. With nth = 2 and times = 1, the first match lowers skip from
// 1 to 0 and passes, the second lowers times to 0 and fails, and the third finds the rule spent.
int FaultyHostFileSystem::Check(HostCall call, const std::string& path) {
  for (Rule& rule : rules_) {
    if (rule.call != call || rule.times == 0) continue;
    if (!rule.path_part.empty() && path.find(rule.path_part) == std::string::npos) continue;
    if (rule.skip > 0) {
      // A rule that is still skipping does not shield the call: the rules after it are tried too,
      // and may fail it.
      --rule.skip;
      continue;
    }
    // A times of -1 is left as it is, so such a rule goes on firing until Heal clears the list.
    if (rule.times > 0) --rule.times;
    ++failures_;
    return rule.error;
  }
  return 0;
}

// Returns a copy, which Close needs because it erases the entry before it uses the path. Looking
// up with find keeps unknown descriptors from being added.
std::string FaultyHostFileSystem::PathOf(int fd) const {
  const auto found = open_paths_.find(fd);
  return found == open_paths_.end() ? std::string() : found->second;
}

int FaultyHostFileSystem::Open(const std::string& path, unsigned flags, std::uint32_t mode) {
  if (const int error = Check(HostCall::Open, path)) return -error;
  const int fd = ForwardingHostFileSystem::Open(path, flags, mode);
  // The host reuses descriptor numbers, so assigning replaces whatever path the number stood for
  // before.
  if (fd >= 0) open_paths_[fd] = path;
  return fd;
}

std::int64_t FaultyHostFileSystem::Read(int fd, void* buffer, std::size_t size) {
  if (const int error = Check(HostCall::Read, PathOf(fd))) return -error;
  return ForwardingHostFileSystem::Read(fd, buffer, size);
}

std::int64_t FaultyHostFileSystem::Write(int fd, const void* buffer, std::size_t size) {
  if (const int error = Check(HostCall::Write, PathOf(fd))) return -error;
  // The host's own count is returned, so the caller sees a short write: with a limit of 4, a write
  // of 10 bytes takes at most 4 and the rest needs another call. That further call counts as a new
  // write for the rules.
  if (write_limit_ != 0) size = std::min(size, write_limit_);
  return ForwardingHostFileSystem::Write(fd, buffer, size);
}

std::int64_t FaultyHostFileSystem::Seek(int fd, std::int64_t offset) {
  if (const int error = Check(HostCall::Seek, PathOf(fd))) return -error;
  return ForwardingHostFileSystem::Seek(fd, offset);
}

int FaultyHostFileSystem::Truncate(int fd, std::int64_t size) {
  if (const int error = Check(HostCall::Truncate, PathOf(fd))) return -error;
  return ForwardingHostFileSystem::Truncate(fd, size);
}

int FaultyHostFileSystem::Sync(int fd) {
  if (const int error = Check(HostCall::Sync, PathOf(fd))) return -error;
  return ForwardingHostFileSystem::Sync(fd);
}

int FaultyHostFileSystem::Close(int fd) {
  // The path must be fetched before the entry goes, since the rule check comes only after the real
  // close.
  const std::string path = PathOf(fd);
  open_paths_.erase(fd);
  // A failed close still gives the descriptor back, as close(2) does.
  const int result = ForwardingHostFileSystem::Close(fd);
  // A rule's error takes the place of the host's result, even when the descriptor was closed
  // without trouble.
  if (const int error = Check(HostCall::Close, path)) return -error;
  return result;
}

int FaultyHostFileSystem::FileStatus(int fd, dos::HostStatus& status) {
  if (const int error = Check(HostCall::FileStatus, PathOf(fd))) return -error;
  return ForwardingHostFileSystem::FileStatus(fd, status);
}

int FaultyHostFileSystem::SetMode(int fd, std::uint32_t mode) {
  if (const int error = Check(HostCall::SetMode, PathOf(fd))) return -error;
  return ForwardingHostFileSystem::SetMode(fd, mode);
}

int FaultyHostFileSystem::Status(const std::string& path, dos::HostStatus& status) {
  if (const int error = Check(HostCall::Status, path)) return -error;
  return ForwardingHostFileSystem::Status(path, status);
}

int FaultyHostFileSystem::LinkStatus(const std::string& path, dos::HostStatus& status) {
  if (const int error = Check(HostCall::LinkStatus, path)) return -error;
  return ForwardingHostFileSystem::LinkStatus(path, status);
}

int FaultyHostFileSystem::CanWrite(const std::string& path) {
  if (const int error = Check(HostCall::CanWrite, path)) return -error;
  return ForwardingHostFileSystem::CanWrite(path);
}

int FaultyHostFileSystem::Rename(const std::string& from, const std::string& to) {
  // Only the new name is matched. For a rename from a.tmp to a.cfg, a rule on "a.cfg" fires and
  // one on ".tmp" does not.
  if (const int error = Check(HostCall::Rename, to)) return -error;
  return ForwardingHostFileSystem::Rename(from, to);
}

int FaultyHostFileSystem::Remove(const std::string& path) {
  if (const int error = Check(HostCall::Remove, path)) return -error;
  return ForwardingHostFileSystem::Remove(path);
}

int FaultyHostFileSystem::OpenDirectory(const std::string& path) {
  if (const int error = Check(HostCall::OpenDirectory, path)) return -error;
  const int fd = ForwardingHostFileSystem::OpenDirectory(path);
  // The directory's path is kept so that StatusAt, LinkStatusAt and CanWriteAt can build the whole
  // path of a name inside it.
  if (fd >= 0) open_paths_[fd] = path;
  return fd;
}

int FaultyHostFileSystem::StatusAt(int directory, const std::string& name,
                                   dos::HostStatus& status) {
  // Checked as a plain Status call on the joined path: directory /c and name X give /c/X. One rule
  // thus covers both ways of asking, and both use up its skip and times.
  if (const int error = Check(HostCall::Status, PathOf(directory) + "/" + name)) return -error;
  return ForwardingHostFileSystem::StatusAt(directory, name, status);
}

int FaultyHostFileSystem::LinkStatusAt(int directory, const std::string& name,
                                       dos::HostStatus& status) {
  if (const int error = Check(HostCall::LinkStatus, PathOf(directory) + "/" + name)) return -error;
  return ForwardingHostFileSystem::LinkStatusAt(directory, name, status);
}

int FaultyHostFileSystem::CanWriteAt(int directory, const std::string& name) {
  if (const int error = Check(HostCall::CanWrite, PathOf(directory) + "/" + name)) return -error;
  return ForwardingHostFileSystem::CanWriteAt(directory, name);
}

int FaultyHostFileSystem::RealPath(const std::string& path, std::string& resolved) {
  if (const int error = Check(HostCall::RealPath, path)) return -error;
  return ForwardingHostFileSystem::RealPath(path, resolved);
}

int FaultyHostFileSystem::OpenUnnamed(const std::string& directory, std::uint32_t mode) {
  if (const int error = Check(HostCall::OpenUnnamed, directory)) return -error;
  const int fd = ForwardingHostFileSystem::OpenUnnamed(directory, mode);
  // The slash marks a file inside the directory, so a path part such as "dir/" matches later calls
  // on this descriptor. The opening call itself was checked without it.
  if (fd >= 0) open_paths_[fd] = directory + "/";
  return fd;
}

int FaultyHostFileSystem::LinkUnnamed(int fd, const std::string& path) {
  if (const int error = Check(HostCall::LinkUnnamed, path)) return -error;
  const int result = ForwardingHostFileSystem::LinkUnnamed(fd, path);
  // From here on the descriptor's calls match the file's real path. After a failed link it is
  // still known by its directory.
  if (result == 0) open_paths_[fd] = path;
  return result;
}

int FaultyHostFileSystem::SyncDirectory(const std::string& path) {
  if (const int error = Check(HostCall::SyncDirectory, path)) return -error;
  return ForwardingHostFileSystem::SyncDirectory(path);
}

int FaultyHostFileSystem::SetOwner(int fd, std::uint32_t user, std::uint32_t group) {
  if (const int error = Check(HostCall::SetOwner, PathOf(fd))) return -error;
  return ForwardingHostFileSystem::SetOwner(fd, user, group);
}

int FaultyHostFileSystem::CopyAccessList(const std::string& from, int fd) {
  // The rule is matched against the file that receives the list; the source path plays no part.
  if (const int error = Check(HostCall::CopyAccessList, PathOf(fd))) return -error;
  return ForwardingHostFileSystem::CopyAccessList(from, fd);
}

int FaultyHostFileSystem::ListDirectoryKinds(const std::string& path, const TakeListed& take) {
  // An injected failure returns before take is called, so the caller gets no entries rather than
  // part of the list.
  if (const int error = Check(HostCall::ListDirectoryKinds, path)) return -error;
  return ForwardingHostFileSystem::ListDirectoryKinds(path, take);
}

int FaultyHostFileSystem::CanEnterDirectory(const std::string& path) {
  if (const int error = Check(HostCall::CanEnterDirectory, path)) return -error;
  return ForwardingHostFileSystem::CanEnterDirectory(path);
}

int FaultyHostFileSystem::DirectoryStamp(const std::string& path, dos::HostDirectoryStamp& stamp) {
  // On an injected failure stamp keeps whatever the caller had in it, as status does in the status
  // calls above.
  if (const int error = Check(HostCall::DirectoryStamp, path)) return -error;
  return ForwardingHostFileSystem::DirectoryStamp(path, stamp);
}

}  // namespace kelvor
