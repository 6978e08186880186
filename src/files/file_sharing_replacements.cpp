// What a replacement keeps of the file it replaces, and the sweep of the
// scratch files that killed processes left.
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "files/file_sharing.h"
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

DosError FileSharing::BeforeCommitting(int fd, const std::string& target_path) {
  HostStatus old;
  if (const int status = host_.Status(target_path, old); status < 0)
    return status == -ENOENT ? DosError::None : dos::FromErrno(-status);  // none: a new file
  // The owner first: a change of owner may clear the set-id bits that the
  // mode then gives back. The access list last, as it sets the group bits.
  const auto passed = [](int result) { return result >= 0 || RefusedByTheFileSystem(result); };
  int result = host_.SetOwner(fd, old.owner, old.group);
  if (passed(result)) result = host_.SetMode(fd, old.mode);
  if (passed(result)) result = host_.CopyAccessList(target_path, fd);
  if (!passed(result)) return dos::FromErrno(-result);
  HostStatus now;
  if (result = host_.FileStatus(fd, now); result < 0) return dos::FromErrno(-result);
  const bool kept = now.owner == old.owner && now.group == old.group && now.mode == old.mode;
  return kept ? DosError::None : DosError::OwnerNotKept;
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
