// The host file system as the DOS layer sees it: a few calls, each answering
// with a result or a negative errno. Everything the layer does to the disk goes
// through here, so a test can wrap it and make any call fail. Every call is
// pure virtual: a wrapper that forgets one does not build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelvor::dos {

enum class HostEntryType { Regular, Directory, SymbolicLink, Other };

struct HostStatus {
  HostEntryType type = HostEntryType::Other;
  std::uint64_t size = 0;
  std::uint32_t mode = 0;     // permission bits (07777)
  std::int64_t modified = 0;  // seconds since 1970
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint32_t owner = 0;   // user id
  std::uint32_t group = 0;   // group id
  std::int64_t changed = 0;  // the last change of the entry itself, ns since 1970
};

// An entry's kind as a directory listing tells it, without a status call;
// Unknown where the file system does not say.
enum class HostListedKind : std::uint8_t { Unknown, Regular, Directory, SymbolicLink, Other };

// Which directory this is and when its entries last changed, with the clock
// at the moment of asking (both in nanoseconds since 1970).
struct HostDirectoryStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t changed = 0;
  std::int64_t now = 0;
};

// Flags of HostFileSystem::Open, combined with |.
namespace host_open {
inline constexpr unsigned kRead = 0x01;
inline constexpr unsigned kWrite = 0x02;
inline constexpr unsigned kCreate = 0x04;
inline constexpr unsigned kExclusive = 0x08;  // with kCreate: fail if the name exists
}  // namespace host_open

class HostFileSystem {
 public:
  virtual ~HostFileSystem() = default;

  // A file descriptor, or -errno.
  virtual int Open(const std::string& path, unsigned flags, std::uint32_t mode) = 0;
  // Bytes moved, or -errno.
  virtual std::int64_t Read(int fd, void* buffer, std::size_t size) = 0;
  virtual std::int64_t Write(int fd, const void* buffer, std::size_t size) = 0;
  // Moves to an absolute offset; the new offset or -errno.
  virtual std::int64_t Seek(int fd, std::int64_t offset) = 0;
  // 0 or -errno from here on.
  virtual int Truncate(int fd, std::int64_t size) = 0;
  virtual int Sync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int FileStatus(int fd, HostStatus& status) = 0;
  virtual int SetMode(int fd, std::uint32_t mode) = 0;
  // Follows symbolic links.
  virtual int Status(const std::string& path, HostStatus& status) = 0;
  // Does not follow a symbolic link at the end of the path.
  virtual int LinkStatus(const std::string& path, HostStatus& status) = 0;
  // Whether this process may write the entry (0) or not (-errno).
  virtual int CanWrite(const std::string& path) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  // The absolute path with every symbolic link resolved.
  virtual int RealPath(const std::string& path, std::string& resolved) = 0;

  // --- Replacements --------------------------------------------------------
  // A new file without a name in `directory`, open for writing (O_TMPFILE),
  // or -errno. A host that cannot make one answers -EOPNOTSUPP, and the
  // caller makes a named scratch file instead.
  virtual int OpenUnnamed(const std::string& directory, std::uint32_t mode) = 0;
  // Gives a file from OpenUnnamed the name `path` (which must not exist).
  virtual int LinkUnnamed(int fd, const std::string& path) = 0;
  // Writes a directory's entries to the disk (after a rename in it).
  virtual int SyncDirectory(const std::string& path) = 0;
  // This process's id and user id, and whether a process of that id is
  // still running (a scratch file named after a process that is gone is a
  // leftover).
  virtual int ProcessId() = 0;
  virtual std::uint32_t UserId() = 0;
  virtual bool ProcessRunning(int process_id) = 0;

  // --- Directories ---------------------------------------------------------
  // Hands each entry of a directory to `take` with its kind (Unknown where
  // the file system does not say), "." and ".." left out, in no particular
  // order: a listing of any size is never held twice. The name is valid
  // only during the call.
  using TakeListed = std::function<void(std::string_view name, HostListedKind kind)>;
  virtual int ListDirectoryKinds(const std::string& path, const TakeListed& take) = 0;
  // Whether a directory may be entered and read (0) or not (-errno).
  virtual int CanEnterDirectory(const std::string& path) = 0;
  // Follows symbolic links. -ENOSYS from a file system that cannot tell
  // when a directory changed: its listings are made afresh every time.
  virtual int DirectoryStamp(const std::string& path, HostDirectoryStamp& stamp) = 0;

  // --- Owner, access list and machine --------------------------------------
  // Gives the file the user and group (fchown).
  virtual int SetOwner(int fd, std::uint32_t user, std::uint32_t group) = 0;
  // Gives the file exactly the access list (POSIX ACL) of `from`, its mask
  // included; where `from` has only its permission bits, the minimal list
  // of its mode, which takes off entries the file inherited from a default
  // list. 0 and nothing done where the file system keeps no lists.
  virtual int CopyAccessList(const std::string& from, int fd) = 0;
  // Whether the file has the access list of `from`: 1 when it has (or the
  // file system keeps no lists), 0 when not, or -errno.
  virtual int SameAccessList(const std::string& from, int fd) = 0;
  // The login name of a user id; "user <id>" for an id without one.
  virtual std::string UserName(std::uint32_t user) = 0;
  // The name of a group id; "group <id>" for an id without one.
  virtual std::string GroupName(std::uint32_t group) = 0;
  // What tells this machine from others that share a directory with it (its
  // host name), in letters, digits, '-' and '_' only.
  virtual std::string MachineName() = 0;

  // --- Other kelvor processes on this machine ------------------------------
  // An exclusive lock on an open file (flock), taken without waiting: 0, or
  // -EWOULDBLOCK while another open of the file holds one. It lasts until
  // the descriptor is closed.
  virtual int TryLockExclusive(int fd) = 0;
  // A name that only processes of this machine see, held until the
  // descriptor is closed and never left behind (an abstract Unix socket):
  // the descriptor, or -EADDRINUSE while another process holds it.
  virtual int HoldName(const std::string& name) = 0;
  // The process id of the holder of a name held with HoldName, or -errno;
  // `user` gets the holder's user id.
  virtual int NameHolder(const std::string& name, std::uint32_t& user) = 0;

  // --- Look-ups relative to an open directory ------------------------------
  // The entries a listing hands out are looked up by name in their open
  // directory, so the kernel does not walk the whole path for each.
  // A directory opened for look-ups (O_PATH): a descriptor to Close, or
  // -errno.
  virtual int OpenDirectory(const std::string& path) = 0;
  // Status of the entry `name` of an open directory: following a symbolic
  // link (fstatat), or not.
  virtual int StatusAt(int directory, const std::string& name, HostStatus& status) = 0;
  virtual int LinkStatusAt(int directory, const std::string& name, HostStatus& status) = 0;
  // Whether this process may write the entry (faccessat): 0 or -errno.
  virtual int CanWriteAt(int directory, const std::string& name) = 0;
  // What the symbolic link `name` of an open directory holds (readlinkat).
  virtual int ReadLinkAt(int directory, const std::string& name, std::string& target) = 0;
};

// The machine's own file system (POSIX calls).
HostFileSystem& RealHostFileSystem();

}  // namespace kelvor::dos
