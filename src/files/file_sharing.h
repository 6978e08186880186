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

// Another kelvor process that marked a file in use: its id (0 when none
// did, -1 when one did but did not say which) and its user ("" when not
// known).
struct OtherKelvor {
  int process = 0;
  std::string user;
};

// Which of the old file's properties a refused replacement could not keep.
enum class NotKept { Nothing, Owner, Group, Mode, AccessList };

class FileSharing final : public dos::ReplacementPolicy {
 public:
  // Becomes the replacement policy of `dos` for as long as it lives.
  explicit FileSharing(dos::Dos& dos);
  ~FileSharing();
  FileSharing(const FileSharing&) = delete;
  FileSharing& operator=(const FileSharing&) = delete;

  // Opens a file for reading and writing (a missing one is FileNotFound:
  // nothing is made) and holds an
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
  // The same for a name already resolved.
  dos::DosError OpenLocked(const dos::ResolvedName& name, dos::OpenedFile& out);
  // For tests: how long OpenLocked waits (kLockWait).
  void SetLockWait(std::chrono::milliseconds wait) { lock_wait_ = wait; }
  // Tells other kelvor processes on this machine that this one works on the
  // file `name` (which need not exist yet), until ReleaseInUse with the mark
  // given (-1: nothing marked). `other` is the process id of one that tells
  // it too (whether it came first or not): 0 when none does, -1 when one
  // does but its id could not be learnt.
  int MarkInUse(std::string_view name, int& other);
  // The same, with the other process's user.
  int MarkInUse(std::string_view name, OtherKelvor& other);
  void ReleaseInUse(int mark);
  // The stamp of the file as it is now; FileNotFound, and errors as Resolve.
  dos::DosError FileStampOf(std::string_view name, FileStamp& out) const;
  // The same for a name already resolved.
  dos::DosError FileStampOf(const dos::ResolvedName& name, FileStamp& out) const;

  // The login name of the user who owns a host file ("" when it cannot be
  // told): whom a refused replacement names.
  std::string OwnerNameOf(const std::string& host_path);
  // What the last replacement refused with OwnerNotKept could not keep.
  NotKept LastNotKept() const { return not_kept_; }
  // The words stderr gives beside the last refusal this policy made, if it
  // made it with `error` ("" otherwise): the link not followed, who holds
  // the lock, what a replacement could not keep.
  std::string RefusalDetail(dos::DosError error) const;

  // Every link on the way is followed only as the link rule allows
  // (files/link_rule.h).
  dos::DosError CheckWritePath(const std::string& host_path, dos::LinkAtEnd at_end,
                               std::string& real_path) override;

  // A kill leaves a named scratch file (between naming and renaming, or a
  // whole one where unnamed files are refused): the first replacement in a
  // directory removes the scratch files of this machine's processes that
  // are gone.
  void BeforeReplacingIn(const std::string& directory) override;
  // Gives the replacement the owner, group, mode and access list of its
  // target, and checks that it has them. Where it would not have the old
  // one's owner, group, mode or access list (a user replacing another
  // user's file): OwnerNotKept. A new file (a replaced link among them)
  // keeps what it was made with.
  dos::DosError BeforeCommitting(int fd, const std::string& target_path) override;

 private:
  void RemoveLeftovers(const std::string& directory);
  // Notes a refusal and the words that tell it; returns `error`.
  dos::DosError Refuse(dos::DosError error, std::string detail);
  // Which of owner, group, mode and access list the replacement `fd`
  // lacks of `old` (the target's status): Nothing when it has them all.
  NotKept Missing(int fd, const std::string& target_path, const dos::HostStatus& old, int& result);

  dos::Dos& dos_;
  dos::HostFileSystem& host_;
  std::chrono::milliseconds lock_wait_ = kLockWait;
  // Directories already rid of leftovers by this process.
  std::set<std::string> swept_directories_;
  dos::DosError refused_ = dos::DosError::None;
  std::string refusal_detail_;
  NotKept not_kept_ = NotKept::Nothing;
};

}  // namespace kelvor
