// Two kelvor processes on one configuration: the lock that keeps their
// read-copy-commit steps apart, and the mark that tells one of the other.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "files/file_sharing.h"
#include "files/lock_holder.h"
#include "files/sharing_refusals.h"
#include "platform/dos/host_paths.h"
#include "platform/interruption.h"

namespace kelvor {
namespace {

using dos::DosError;
using dos::HostStatus;

using Clock = std::chrono::steady_clock;

// Between two tries at a lock: short against a pick, which takes a few
// milliseconds, and long enough not to keep a processor busy.
constexpr std::chrono::milliseconds kLockRetryPause{5};

// An abstract socket name holds at most 107 bytes.
constexpr std::size_t kLongestMarkName = 96;
// How many kelvor processes can tell each other apart on one file.
constexpr int kMarkSlots = 8;

std::string Hex(std::uint64_t value) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%llx", static_cast<unsigned long long>(value));
  return digits;
}

// FNV-1a: a name too long for the mark is told by its hash.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The directory's device and inode and the file's host name: the same for
// every name that leads to the file, whatever drive or alias it goes by.
std::string MarkName(const HostStatus& directory, std::string_view file_name) {
  std::string name = "kelvor/" + Hex(directory.device) + "/" + Hex(directory.inode) + "/";
  if (name.size() + file_name.size() > kLongestMarkName) {
    name += "#" + Hex(NameHash(file_name));
  } else {
    name += file_name;
  }
  return name;
}

}  // namespace

FileSharing::FileSharing(dos::Dos& dos) : dos_(dos), host_(dos.Host()) {
  dos_.SetReplacementPolicy(this);
}

FileSharing::~FileSharing() {
  dos_.SetReplacementPolicy(nullptr);
}

DosError FileSharing::OpenLocked(std::string_view name, dos::OpenedFile& out) {
  return OpenLocked(dos_.Resolve(name), out);
}

DosError FileSharing::OpenLocked(const dos::ResolvedName& name, dos::OpenedFile& out) {
  Refuse(DosError::None, "");
  const Clock::time_point deadline = Clock::now() + lock_wait_;
  for (;;) {
    DosError error = dos_.Open(name, dos::OpenIntent::ReadWriteExisting, out);
    // A file this process may only read can still be locked (and read):
    // what refuses the write comes when it is replaced.
    if (error == DosError::AccessDenied)
      error = dos_.Open(name, dos::OpenIntent::ReadExisting, out);
    if (error != DosError::None || dos::IsDevice(out.kind)) return error;
    // What was opened the open itself told (0 and 0 where it could not).
    dos::HandleHostFile opened;
    dos_.HostFileOf(out.handle, opened);
    const int fd = opened.fd;
    int result = host_.TryLockExclusive(fd);
    try {
      while (result == -EWOULDBLOCK && Clock::now() < deadline) {
        std::this_thread::sleep_for(kLockRetryPause);
        CheckInterruptionNow();
        result = host_.TryLockExclusive(fd);
      }
    } catch (...) {  // a break while waiting
      dos_.Close(out.handle);
      throw;
    }
    if (result == -EWOULDBLOCK) {
      const LockHolder holder = FindLockHolder(host_, opened.device, opened.inode);
      dos_.Close(out.handle);
      out = dos::OpenedFile{};
      return Refuse(DosError::SharingViolation, LockHolderText(holder));
    }
    // Any other refusal is a file system without locks: the file is still
    // the program's to change, as it was before locks.
    if (result < 0) return DosError::None;
    // The lock is on what was opened; a replacement committed meanwhile
    // put another file under the name. (A file system that cannot say
    // keeps the lock it gave.)
    HostStatus named;
    const bool told =
        (opened.device != 0 || opened.inode != 0) && host_.Status(out.host_path, named) == 0;
    if (!told || (opened.device == named.device && opened.inode == named.inode))
      return DosError::None;
    dos_.Close(out.handle);
    out = dos::OpenedFile{};
    if (Clock::now() >= deadline) return Refuse(DosError::SharingViolation, "");
  }
}

int FileSharing::MarkInUse(std::string_view name, int& other) {
  OtherKelvor told;
  const int mark = MarkInUse(name, told);
  other = told.process;
  return mark;
}

int FileSharing::MarkInUse(std::string_view name, OtherKelvor& other) {
  other = OtherKelvor{};
  const dos::ResolvedName resolved = dos_.Resolve(name);
  if (resolved.error != DosError::None || dos::IsDevice(resolved.kind) ||
      resolved.host_path.empty())
    return -1;
  HostStatus status;
  if (host_.Status(dos::ParentOf(resolved.host_path), status) < 0) return -1;
  const std::string mark_name = MarkName(status, dos::LastNameOf(resolved.host_path));
  // Each process holds a name of its own among a few: whichever of them
  // comes first or goes first, every one that comes later sees the others.
  int mark = -1;
  for (int slot = 0; slot < kMarkSlots; ++slot) {
    const std::string slot_name = mark_name + "/" + std::to_string(slot);
    const int held = host_.HoldName(slot_name);
    if (held >= 0) {
      if (mark < 0) {
        mark = held;
      } else {
        host_.Close(held);
      }
    } else if (held == -EADDRINUSE && other.process == 0) {
      std::uint32_t user = 0;
      const int holder = host_.NameHolder(slot_name, user);
      other.process = holder > 0 ? holder : -1;
      if (holder > 0) other.user = host_.UserName(user);
    }
  }
  return mark;
}

void FileSharing::ReleaseInUse(int mark) {
  if (mark >= 0) host_.Close(mark);
}

DosError FileSharing::FileStampOf(std::string_view name, FileStamp& out) const {
  return FileStampOf(dos_.Resolve(name), out);
}

DosError FileSharing::FileStampOf(const dos::ResolvedName& resolved, FileStamp& out) const {
  out = FileStamp{};
  if (resolved.error != DosError::None) return resolved.error;
  if (resolved.kind != dos::EntryKind::File) return DosError::FileNotFound;
  HostStatus status;
  if (const int result = host_.Status(resolved.host_path, status); result < 0)
    return dos::FromErrno(-result);
  out = FileStamp{status.device, status.inode, status.changed, status.size};
  return DosError::None;
}

}  // namespace kelvor
