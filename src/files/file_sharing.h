// The program's policy for files that other users and other kelvor
// processes may share: the lock that keeps two processes' read-copy-commit
// steps apart, the mark that tells one of the other, file stamps, and what
// a replacement keeps of the file it replaces (owner, group, mode, access
// list) and sweeps from its directory (this machine's dead scratch files).
// It speaks the DOS layer and the host interface beneath it.
#pragma once

#include <chrono>
#include <set>
#include <string>
#include <string_view>

#include "files/file_stamp.h"
#include "platform/dos/dos.h"
#include "platform/dos/replacement_policy.h"

namespace kelvor {

// How long OpenLocked waits for a lock another process holds.
inline constexpr std::chrono::milliseconds kLockWait{10'000};

class FileSharing final : public dos::ReplacementPolicy {
 public:
  // Becomes the replacement policy of `dos` for as long as it lives.
  explicit FileSharing(dos::Dos& dos);
  ~FileSharing();
  FileSharing(const FileSharing&) = delete;
  FileSharing& operator=(const FileSharing&) = delete;

  // Opens a file for reading and writing (made when missing) and holds an
  // exclusive lock on it until the handle is closed, so that a read of the
  // file, its replacement and the commit never interleave with another
  // process's. The lock is on the file itself: a file another process
  // replaced while this one waited is opened and locked afresh. While the
  // lock is held elsewhere it tries again every few milliseconds, asking
  // CheckInterruptionNow in between (a break ends the wait);
  // SharingViolation when it is still held after the lock wait. A file
  // system without locks is opened unlocked, a file this process may not
  // write is opened for reading. Errors as Dos::Open; a device is opened as
  // it is.
  dos::DosError OpenLocked(std::string_view name, dos::OpenedFile& out);
  // For tests: how long OpenLocked waits (kLockWait).
  void SetLockWait(std::chrono::milliseconds wait) { lock_wait_ = wait; }
  // Tells other kelvor processes on this machine that this one works on the
  // file `name` (which need not exist yet), until ReleaseInUse with the mark
  // given (-1: nothing marked). `other` is the process id of one that tells
  // it too (whether it came first or not): 0 when none does, -1 when one
  // does but its id could not be learnt.
  int MarkInUse(std::string_view name, int& other);
  void ReleaseInUse(int mark);
  // The stamp of the file as it is now; FileNotFound, and errors as Resolve.
  dos::DosError FileStampOf(std::string_view name, FileStamp& out) const;

  // The login name of the user who owns a host file ("" when it cannot be
  // told): whom a refused replacement names.
  std::string OwnerNameOf(const std::string& host_path);

  // A kill leaves a named scratch file (between naming and renaming, or a
  // whole one where unnamed files are refused): the first replacement in a
  // directory removes the scratch files of this machine's processes that
  // are gone.
  void BeforeReplacingIn(const std::string& directory) override;
  // Gives the replacement the owner, group, mode and access list of its
  // target, and checks that it has them. Where it would not have the old
  // one's owner, group and mode (a user replacing another user's file):
  // OwnerNotKept. A new file keeps what it was made with.
  dos::DosError BeforeCommitting(int fd, const std::string& target_path) override;

 private:
  void RemoveLeftovers(const std::string& directory);

  dos::Dos& dos_;
  dos::HostFileSystem& host_;
  std::chrono::milliseconds lock_wait_ = kLockWait;
  // Directories already rid of leftovers by this process.
  std::set<std::string> swept_directories_;
};

}  // namespace kelvor
