// What a replacement keeps of the file it replaces, and the sweep of the
// scratch files that killed processes left.
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/file_sharing.h"
#include "files/link_rule.h"
#include "files/sharing_refusals.h"
#include "platform/dos/host_paths.h"
#include "platform/dos/scratch_names.h"

namespace kelvor {
namespace {

using dos::DosError;
using dos::HostStatus;

// Refusals of file systems that keep no owners or modes of their own (FAT,
// many network shares): the mount gives every file the same ones, so the
// check that follows still tells whether the new file has the old ones.
bool RefusedByTheFileSystem(int result) {
  return result == -EPERM || result == -ENOSYS || result == -EOPNOTSUPP;
}

}  // namespace

std::string FileSharing::OwnerNameOf(const std::string& host_path) {
  HostStatus status;
  if (host_.Status(host_path, status) != 0) return "";
  return host_.UserName(status.owner);
}

void FileSharing::BeforeReplacingIn(const std::string& directory) {
  if (swept_directories_.insert(directory).second) RemoveLeftovers(directory);
}

DosError FileSharing::CheckWritePath(const std::string& host_path, dos::LinkAtEnd at_end,
                                     std::string& real_path) {
  Refuse(DosError::None, "");
  const LinkWalk walk = WalkLinks(host_, host_path, at_end);
  if (walk.result < 0) return dos::FromErrno(-walk.result);
  if (walk.result > 0) {
    return Refuse(DosError::LinkRefused,
                  LinkRefusalText(dos::LastNameOf(walk.refused.path), walk.refused.owner));
  }
  real_path = walk.real_path;
  return DosError::None;
}

DosError FileSharing::BeforeCommitting(int fd, const std::string& target_path) {
  Refuse(DosError::None, "");
  not_kept_ = NotKept::Nothing;
  // A link that the replacement takes the place of: the new file is a file
  // of its own.
  HostStatus old;
  if (host_.LinkStatus(target_path, old) == 0 && old.type == dos::HostEntryType::SymbolicLink)
    return DosError::None;
  if (const int status = host_.Status(target_path, old); status < 0)
    return status == -ENOENT ? DosError::None : dos::FromErrno(-status);  // none: a new file
  // The owner first: a change of owner may clear the set-id bits that the
  // mode then gives back. The access list last, as it sets the group bits.
  const auto passed = [](int result) { return result >= 0 || RefusedByTheFileSystem(result); };
  int result = host_.SetOwner(fd, old.owner, old.group);
  if (passed(result)) result = host_.SetMode(fd, old.mode);
  if (passed(result)) result = host_.CopyAccessList(target_path, fd);
  if (!passed(result)) return dos::FromErrno(-result);
  not_kept_ = Missing(fd, target_path, old, result);
  if (result < 0) return dos::FromErrno(-result);
  switch (not_kept_) {
    case NotKept::Nothing:
      return DosError::None;
    case NotKept::Owner:
      return Refuse(DosError::OwnerNotKept, "");
    case NotKept::Group:
      return Refuse(DosError::OwnerNotKept, GroupNotKeptText(host_.GroupName(old.group)));
    case NotKept::Mode:
      return Refuse(DosError::OwnerNotKept, ModeNotKeptText());
    case NotKept::AccessList:
      return Refuse(DosError::OwnerNotKept, AccessListNotKeptText());
  }
  return DosError::OwnerNotKept;
}

NotKept FileSharing::Missing(int fd, const std::string& target_path, const HostStatus& old,
                             int& result) {
  HostStatus now;
  if (result = host_.FileStatus(fd, now); result < 0) return NotKept::Nothing;
  if (now.owner != old.owner) return NotKept::Owner;
  if (now.group != old.group) return NotKept::Group;
  if (now.mode != old.mode) return NotKept::Mode;
  result = host_.SameAccessList(target_path, fd);
  if (result < 0) return NotKept::Nothing;
  const bool same = result > 0;
  result = 0;
  return same ? NotKept::Nothing : NotKept::AccessList;
}

DosError FileSharing::Refuse(DosError error, std::string detail) {
  refused_ = error;
  refusal_detail_ = std::move(detail);
  return error;
}

std::string FileSharing::RefusalDetail(DosError error) const {
  return error == refused_ ? refusal_detail_ : std::string();
}

void FileSharing::RemoveLeftovers(const std::string& directory) {
  const std::vector<std::string> names = dos_.HostNamesStartingWith(directory, dos::kScratchPrefix);
  const int own = host_.ProcessId();
  const std::uint32_t user = host_.UserId();
  const std::string machine = host_.MachineName();
  for (const std::string& name : names) {
    const std::optional<dos::ScratchOwner> owner = dos::ScratchOwnerOf(name);
    // Another machine's process ids say nothing about this machine's. The
    // older names carried no machine and were made here.
    if (!owner || owner->process_id == own) continue;
    if (!owner->machine.empty() && owner->machine != machine) continue;
    const std::string path = dos::JoinHostPath(directory, {name});
    HostStatus status;
    if (host_.LinkStatus(path, status) != 0 || status.type != dos::HostEntryType::Regular ||
        status.owner != user)
      continue;
    if (!host_.ProcessRunning(owner->process_id) && host_.Remove(path) == 0)
      dos_.EntriesChanged(path);
  }
}

}  // namespace kelvor
