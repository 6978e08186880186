/*
 * Carries out the host file system calls with POSIX and Linux system calls and turns a failure
 * into a negative errno. The class has no data: what lasts between calls lives in the descriptors
 * it gives out, which the caller must close, and one shared object serves the whole program. The
 * status calls all end in Fill, so they describe an entry alike whether it was reached by path, by
 * descriptor or from an open directory. An unnamed file is made first and linked in later through
 * its descriptor; a held name is a listening socket that another process can ask for its owner.
 * Errno is read or saved before any clean-up call can change it.
 */
#include "platform/dos/host_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "platform/dos/host_access_lists.h"
#include "platform/interruption.h"

namespace kelvor::dos {
namespace {

// Type SymbolicLink comes out only where the caller's stat call did not follow the link.
void Fill(const struct stat& host, HostStatus& status) {
  if (S_ISREG(host.st_mode)) {
    status.type = HostEntryType::Regular;
  } else if (S_ISDIR(host.st_mode)) {
    status.type = HostEntryType::Directory;
  } else if (S_ISLNK(host.st_mode)) {
    status.type = HostEntryType::SymbolicLink;
  } else {
    status.type = HostEntryType::Other;
  }
  status.size = static_cast<std::uint64_t>(host.st_size);
  // st_mode also holds the file type above these bits: 0100644, a regular file, becomes 0644.
  // Set-user-id, set-group-id and the sticky bit are kept.
  status.mode = static_cast<std::uint32_t>(host.st_mode & 07777);
  status.modified = static_cast<std::int64_t>(host.st_mtime);
  status.device = static_cast<std::uint64_t>(host.st_dev);
  status.inode = static_cast<std::uint64_t>(host.st_ino);
  status.owner = static_cast<std::uint32_t>(host.st_uid);
  status.group = static_cast<std::uint32_t>(host.st_gid);
  // Widened before the multiplication, so that the product is 64 bits wide: 5 s and 20 ns give
  // 5'000'000'020. This time also moves when only the mode or the owner changes, which `modified`
  // does not show.
  status.changed = static_cast<std::int64_t>(host.st_ctim.tv_sec) * 1'000'000'000 +
                   static_cast<std::int64_t>(host.st_ctim.tv_nsec);
}

// The address of an abstract socket: a zero byte, then the name.
bool AbstractAddress(const std::string& name, sockaddr_un& address, socklen_t& length) {
  // The callers pass an uninitialised address; clearing it also sets the leading zero byte that
  // marks the name as abstract.
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (name.size() + 1 > sizeof address.sun_path) return false;
  name.copy(address.sun_path + 1, name.size());
  // The length must end with the name, because trailing zero bytes would count as part of an
  // abstract name. With sun_path at offset 2, "abc" gives 2 + 1 + 3 = 6.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return true;
}

// The name under /proc through which an unnamed file can be linked in.
std::string ProcPathOf(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// The system call is written as the argument, so nothing can change errno between its failure and
// this line.
int Result(int value) {
  return value < 0 ? -errno : value;
}

class PosixFileSystem : public HostFileSystem {
 public:
  // `mode` matters only when the call creates the file, and the umask takes bits off it. An
  // existing file keeps its contents, since O_TRUNC is never set.
  int Open(const std::string& path, unsigned flags, std::uint32_t mode) override {
    int host_flags = O_CLOEXEC;
    const bool read = (flags & host_open::kRead) != 0;
    const bool write = (flags & host_open::kWrite) != 0;
    // The access modes are values, not bits to combine: read and write together need O_RDWR. With
    // neither flag the file is opened for reading.
    host_flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    if ((flags & host_open::kCreate) != 0) host_flags |= O_CREAT;
    if ((flags & host_open::kExclusive) != 0) host_flags |= O_EXCL;
    // A FIFO must not block the program at the open.
    host_flags |= O_NONBLOCK;
    int fd;
    do {
      fd = ::open(path.c_str(), host_flags, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -errno;
    // O_NONBLOCK was wanted for the open alone; it is cleared so that later reads and writes wait
    // as usual.
    const int status_flags = ::fcntl(fd, F_GETFL);
    if (status_flags >= 0) ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK);
    return fd;
  }
  std::int64_t Read(int fd, void* buffer, std::size_t size) override {
    CheckInterruption();
    ssize_t got;
    do {
      got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got < 0 ? -errno : got;
  }
  // May write fewer bytes than asked, so the caller must go on with the rest. Only a call that a
  // signal stopped before it moved anything is repeated.
  std::int64_t Write(int fd, const void* buffer, std::size_t size) override {
    CheckInterruption();
    ssize_t put;
    do {
      put = ::write(fd, buffer, size);
    } while (put < 0 && errno == EINTR);
    return put < 0 ? -errno : put;
  }
  std::int64_t Seek(int fd, std::int64_t offset) override {
    const off_t at = ::lseek(fd, static_cast<off_t>(offset), SEEK_SET);
    return at < 0 ? -errno : static_cast<std::int64_t>(at);
  }
  int Truncate(int fd, std::int64_t size) override {
    return Result(::ftruncate(fd, static_cast<off_t>(size)));
  }
  int Sync(int fd) override { return Result(::fsync(fd)); }
  // Not repeated on EINTR: Linux has already released the descriptor, and a second close could hit
  // one that another thread has just been given.
  int Close(int fd) override { return Result(::close(fd)); }
  int FileStatus(int fd, HostStatus& status) override {
    struct stat host {};
    if (::fstat(fd, &host) < 0) return -errno;
    Fill(host, status);
    return 0;
  }
  // The umask does not apply here, so this sets bits that it took off in Open.
  int SetMode(int fd, std::uint32_t mode) override {
    return Result(::fchmod(fd, static_cast<mode_t>(mode)));
  }
  int Status(const std::string& path, HostStatus& status) override {
    struct stat host {};
    if (::stat(path.c_str(), &host) < 0) return -errno;
    Fill(host, status);
    return 0;
  }
  int LinkStatus(const std::string& path, HostStatus& status) override {
    CheckInterruption();
    struct stat host {};
    if (::lstat(path.c_str(), &host) < 0) return -errno;
    Fill(host, status);
    return 0;
  }
  int CanWrite(const std::string& path) override { return Result(::access(path.c_str(), W_OK)); }
  // An existing file at `to` is replaced in one step. Both names must be on the same file system,
  // or the answer is -EXDEV.
  int Rename(const std::string& from, const std::string& to) override {
    return Result(::rename(from.c_str(), to.c_str()));
  }
  int Remove(const std::string& path) override { return Result(::unlink(path.c_str())); }
  int RealPath(const std::string& path, std::string& resolved) override {
    // With a null buffer realpath allocates the result itself, hence the release with free.
    std::unique_ptr<char, void (*)(void*)> result(::realpath(path.c_str(), nullptr), &std::free);
    if (!result) return -errno;
    resolved = result.get();
    return 0;
  }
  int OpenUnnamed(const std::string& directory, std::uint32_t mode) override {
#ifdef O_TMPFILE
    int fd;
    do {
      // O_EXCL is left out on purpose: with O_TMPFILE it would forbid linking the file in later. A
      // file closed without a link simply disappears.
      fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -errno;
    // Without /proc the file could never be given its name: better a named
    // scratch file from the start.
    if (::access(ProcPathOf(fd).c_str(), F_OK) != 0) {
      ::close(fd);
      return -EOPNOTSUPP;
    }
    return fd;
#else
    (void)directory;
    (void)mode;
    return -EOPNOTSUPP;
#endif
  }
  // The /proc entry is itself a symbolic link, so AT_SYMLINK_FOLLOW is needed to reach the open
  // file behind it. An existing `path` is not replaced but gives -EEXIST.
  int LinkUnnamed(int fd, const std::string& path) override {
    return Result(
        ::linkat(AT_FDCWD, ProcPathOf(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW));
  }
  int SyncDirectory(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -errno;
    // Taken before the close, which could overwrite errno.
    const int result = Result(::fsync(fd));
    ::close(fd);
    return result;
  }
  int ProcessId() override {
    return static_cast<int>(::getpid());
  }
  std::uint32_t UserId() override {
    return static_cast<std::uint32_t>(::geteuid());
  }
  // Signal 0 sends nothing and only checks. The id must be positive, since kill takes 0 and
  // negative numbers as process groups.
  bool ProcessRunning(int process_id) override {
    // EPERM: it runs, under another user.
    return ::kill(static_cast<pid_t>(process_id), 0) == 0 || errno == EPERM;
  }
  int ListDirectoryKinds(const std::string& path, const TakeListed& take) override {
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(path.c_str()), &::closedir);
    if (!directory) return -errno;
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // therefore cleared before each readdir, also after `take`, which may have changed it.
    errno = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
      CheckInterruption();
      const char* name = entry->d_name;
      // Matches exactly "." and ".."; names such as ".profile" or "..a" are handed on.
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
        errno = 0;
        continue;
      }
      take(name, KindOf(entry->d_type));
      errno = 0;
    }
    return errno != 0 ? -errno : 0;
  }
  int OpenDirectory(const std::string& path) override {
    // An O_PATH descriptor needs no read permission on the directory, but it cannot be used to
    // list it.
    return Result(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
  int StatusAt(int directory, const std::string& name, HostStatus& status) override {
    struct stat host {};
    if (::fstatat(directory, name.c_str(), &host, 0) < 0) return -errno;
    Fill(host, status);
    return 0;
  }
  int LinkStatusAt(int directory, const std::string& name, HostStatus& status) override {
    struct stat host {};
    if (::fstatat(directory, name.c_str(), &host, AT_SYMLINK_NOFOLLOW) < 0) return -errno;
    Fill(host, status);
    return 0;
  }
  int CanWriteAt(int directory, const std::string& name) override {
    return Result(::faccessat(directory, name.c_str(), W_OK, 0));
  }
  int ReadLinkAt(int directory, const std::string& name, std::string& target) override {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(directory, name.c_str(), buffer.data(), buffer.size());
    if (length < 0) return -errno;
    // readlinkat cuts a long target without saying so and adds no zero byte. A completely full
    // buffer may be a cut one, so it counts as too long.
    if (static_cast<std::size_t>(length) == buffer.size()) return -ENAMETOOLONG;
    buffer.resize(static_cast<std::size_t>(length));
    target = std::move(buffer);
    return 0;
  }
  int CanEnterDirectory(const std::string& path) override {
    // Entering needs search permission as well as reading.
    if (::access(path.c_str(), X_OK) < 0) return -errno;
    // The open checks read permission and also that this is a directory; the search check alone
    // would accept an executable file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -errno;
    ::close(fd);
    return 0;
  }
  int DirectoryStamp(const std::string& path, HostDirectoryStamp& stamp) override {
    struct stat host {};
    if (::stat(path.c_str(), &host) < 0) return -errno;
    if (!S_ISDIR(host.st_mode)) return -ENOTDIR;
    // A directory that keeps no time (the root of a FAT file system shows
    // 1970 for ever) cannot tell a change: its listings are made afresh.
    if (host.st_ctim.tv_sec == 0 && host.st_ctim.tv_nsec == 0) return -ENOSYS;
    // Read after the stat, so `now` belongs to a moment after the change time was fetched. `stamp`
    // stays untouched on the failures above.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    stamp.device = static_cast<std::uint64_t>(host.st_dev);
    stamp.inode = static_cast<std::uint64_t>(host.st_ino);
    stamp.changed = Nanoseconds(host.st_ctim);
    stamp.now = Nanoseconds(now);
    return 0;
  }
  // An id with all bits set is -1 to fchown and leaves that owner or group as it is.
  int SetOwner(int fd, std::uint32_t user, std::uint32_t group) override {
    return Result(::fchown(fd, static_cast<uid_t>(user), static_cast<gid_t>(group)));
  }
  int CopyAccessList(const std::string& from, int fd) override {
    return CopyHostAccessList(from, fd);
  }
  int SameAccessList(const std::string& from, int fd) override {
    return SameHostAccessList(from, fd);
  }
  std::string UserName(std::uint32_t user) override {
    passwd entry{};
    passwd* found = nullptr;
    // Holds the strings that `entry` points to, so the name must be copied into the result before
    // it goes. An unknown id is no error to getpwuid_r, only a null `found`.
    std::string buffer(16384, '\0');
    if (::getpwuid_r(static_cast<uid_t>(user), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr)
      return found->pw_name;
    return "user " + std::to_string(user);
  }
  std::string GroupName(std::uint32_t group) override {
    // `struct` is needed because the parameter `group` hides the type of that name.
    struct group entry {};
    struct group* found = nullptr;
    std::string buffer(16384, '\0');
    if (::getgrgid_r(static_cast<gid_t>(group), &entry, buffer.data(), buffer.size(), &found) ==
            0 &&
        found != nullptr)
      return found->gr_name;
    return "group " + std::to_string(group);
  }
  std::string MachineName() override {
    char name[HOST_NAME_MAX + 1] = {};
    // One byte less than the array is offered, so the last stays zero even if the name is cut.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown";
    std::string kept;
    // Keeps at most 64 characters; "bbs.local" becomes "bbs_local", so different host names can
    // end up the same.
    for (const char* c = name; *c != '\0' && kept.size() < 64; ++c) {
      const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                         (*c >= '0' && *c <= '9') || *c == '-';
      kept += plain ? *c : '_';
    }
    return kept;
  }
  // The lock belongs to the open file, not to the process: a second open in this same process is
  // refused too.
  int TryLockExclusive(int fd) override {
    int result;
    do {
      result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result < 0 && errno == EINTR);
    if (result < 0 && errno == EAGAIN) return -EWOULDBLOCK;
    return Result(result);
  }
  int HoldName(const std::string& name) override {
    sockaddr_un address;
    socklen_t length;
    if (!AbstractAddress(name, address, length)) return -ENAMETOOLONG;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -errno;
    // Listening lets another process connect and learn who holds the name.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) < 0 ||
        ::listen(fd, SOMAXCONN) < 0) {
      // Saved because the close may change errno.
      const int error = errno;
      ::close(fd);
      return -error;
    }
    return fd;
  }
  int NameHolder(const std::string& name, std::uint32_t& user) override {
    sockaddr_un address;
    socklen_t length;
    if (!AbstractAddress(name, address, length)) return -ENAMETOOLONG;
    // Without blocking: a holder that never accepts must not stop this one.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -errno;
    // A Unix stream connect finishes without an accept from the holder; a full queue gives -EAGAIN
    // instead of a wait.
    int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
    ucred peer{};
    socklen_t peer_length = sizeof peer;
    // The kernel supplies these ids, as they stood when the holder called listen.
    if (result == 0) result = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peer_length);
    const int error = errno;
    ::close(fd);
    if (result < 0) return -error;
    user = static_cast<std::uint32_t>(peer.uid);
    return static_cast<int>(peer.pid);
  }

 private:
  static HostListedKind KindOf(unsigned char type) {
    switch (type) {
      case DT_REG:
        return HostListedKind::Regular;
      case DT_DIR:
        return HostListedKind::Directory;
      case DT_LNK:
        return HostListedKind::SymbolicLink;
      case DT_UNKNOWN:
        return HostListedKind::Unknown;
      default:
        return HostListedKind::Other;
    }
  }
  static std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 +
           static_cast<std::int64_t>(time.tv_nsec);
  }
};

}  // namespace

// Built on the first call, which C++ makes safe across threads, so other static objects can
// already use it while they are set up.
HostFileSystem& RealHostFileSystem() {
  static PosixFileSystem host;
  return host;
}

}  // namespace kelvor::dos
