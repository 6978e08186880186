// The replacement of a file: a new file beside it (unnamed where the host
// allows, else a scratch file), prepared by the replacement policy, synced
// and renamed over it.
#include <algorithm>
#include <cerrno>
#include <random>

#include "platform/dos/dos.h"
#include "platform/dos/file_failures.h"
#include "platform/dos/host_paths.h"
#include "platform/dos/open_handle.h"
#include "platform/dos/scratch_names.h"

namespace kelvor::dos {

void Dos::EntriesChanged(const std::string& host_path) const {
  listings_.Forget(host_, ParentOf(host_path));
}

std::vector<std::string> Dos::HostNamesStartingWith(const std::string& directory,
                                                    std::string_view prefix) const {
  // The kept listing is sorted, so the names are one run of it: a directory
  // of many names costs a look-up, not a walk, when it is current.
  std::shared_ptr<const DirectoryListing> listing;
  if (listings_.Listing(host_, directory, listing) < 0) return {};
  return listing->NamesStartingWith(prefix);
}

ListingCache::Mark Dos::BeforeReplacing(const std::string& host_path) const {
  return listings_.BeforeReplacing(host_, ParentOf(host_path));
}

void Dos::AfterReplacing(const std::string& host_path, const ListingCache::Mark& mark) const {
  listings_.AfterReplacing(host_, ParentOf(host_path), mark, LastNameOf(host_path));
}

DosError Dos::OpenReplacement(std::string_view target, OpenedFile& out, LinkAtEnd at_end) {
  return OpenReplacement(Resolve(target), out, at_end);
}

DosError Dos::OpenReplacement(const ResolvedName& resolved, OpenedFile& out, LinkAtEnd at_end) {
  out = OpenedFile{};
  if (resolved.error != DosError::None) return resolved.error;
  if (IsDevice(resolved.kind)) return Open(resolved, OpenIntent::WriteOrCreate, out);
  // A link that is itself replaced is a new file, whatever it points at.
  HostStatus entry;
  const bool link_replaced = at_end == LinkAtEnd::Replace &&
                             host_.LinkStatus(resolved.host_path, entry) == 0 &&
                             entry.type == HostEntryType::SymbolicLink;
  const EntryKind kind = link_replaced ? EntryKind::Missing : resolved.kind;
  if (const DosError refusal = KindRefusal(kind, true); refusal != DosError::None) return refusal;

  std::string target_path = resolved.host_path;
  const bool existing = kind == EntryKind::File;
  if (existing && ReadOnly(resolved.host_path)) return DosError::AccessDenied;
  if (policy_ != nullptr) {
    // The policy walks the links on the way, and says where they lead.
    const DosError refusal = policy_->CheckWritePath(resolved.host_path, at_end, target_path);
    if (refusal != DosError::None) return refusal;
  } else if (existing) {
    // Replace what a link points at, not the link.
    std::string real;
    if (host_.RealPath(resolved.host_path, real) == 0) target_path = real;
  }
  if (!existing) {
    HostStatus directory;
    if (host_.Status(ParentOf(target_path), directory) != 0) return DosError::PathNotFound;
  }

  const std::string directory = ParentOf(target_path);
  auto handle = std::make_unique<OpenHandle>();
  handle->writable = true;
  handle->replacement = true;
  handle->target_path = target_path;
  // Before anything of its own is open in the directory.
  if (policy_ != nullptr) policy_->BeforeReplacingIn(directory);
  // Nobody else may read it until it has the old file's owner and mode; a
  // new file gets the mode any new file gets.
  const std::uint32_t mode = existing ? 0600 : 0666;
  int fd = host_.OpenUnnamed(directory, mode);
  if (fd < 0) {
    fd = CreateScratch(directory, mode, handle->scratch_path);
    if (fd < 0) return OpenFailure(-fd, true);
  }
  handle->fd = fd;
  out.kind = EntryKind::File;
  out.full_name = resolved.full_name;
  out.host_path = resolved.host_path;
  out.handle = AddHandle(std::move(handle));
  return DosError::None;
}

DosError Dos::OpenReplaced(Handle replacement, OpenedFile& out) {
  out = OpenedFile{};
  const OpenHandle* open = Find(replacement);
  if (open == nullptr || !open->replacement) return DosError::InvalidHandle;
  const std::string target = open->target_path;
  const int fd = host_.Open(target, host_open::kRead, 0);
  if (fd < 0) return OpenFailure(-fd, false);
  auto handle = std::make_unique<OpenHandle>();
  handle->readable = true;
  Describe(*handle, fd);
  out.kind = EntryKind::File;
  out.host_path = target;
  out.handle = AddHandle(std::move(handle));
  return DosError::None;
}

std::string Dos::ScratchName(const std::string& directory) {
  static std::random_device random;
  return JoinHostPath(directory, {ScratchFileName(host_.MachineName(), host_.ProcessId(),
                                                  static_cast<std::uint32_t>(random()))});
}

int Dos::CreateScratch(const std::string& directory, std::uint32_t mode, std::string& scratch) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    scratch = ScratchName(directory);
    const int fd =
        host_.Open(scratch, host_open::kWrite | host_open::kCreate | host_open::kExclusive, mode);
    if (fd != -EEXIST) {
      if (fd < 0) scratch.clear();
      if (fd >= 0) EntriesChanged(scratch);
      return fd;
    }
  }
  scratch.clear();
  return -ENFILE;
}

DosError Dos::WriteBehind(OpenHandle& open) {
  std::size_t written = 0;
  while (written < open.behind.size()) {
    const std::int64_t result =
        host_.Write(open.fd, open.behind.data() + written, open.behind.size() - written);
    if (result <= 0) {
      open.behind.clear();
      return result == 0 ? DosError::DiskFull : WriteFailure(static_cast<int>(result));
    }
    written += static_cast<std::size_t>(result);
  }
  open.behind.clear();
  return DosError::None;
}

DosError Dos::CommitReplacement(Handle handle) {
  OpenHandle* open = Find(handle);
  if (open == nullptr) return DosError::InvalidHandle;
  if (!open->replacement) return Close(handle);
  DosError error = WriteBehind(*open);
  if (error == DosError::None && policy_ != nullptr)
    error = policy_->BeforeCommitting(open->fd, open->target_path);
  if (error == DosError::None) {
    if (const int result = host_.Sync(open->fd); result < 0) error = WriteFailure(result);
  }
  if (error != DosError::None) {
    Close(handle);
    return error;
  }
  std::string scratch = open->scratch_path;
  const std::string target = open->target_path;
  const std::string directory = ParentOf(target);
  const ListingCache::Mark listing_mark = BeforeReplacing(target);
  if (scratch.empty()) {
    // The unnamed file gets a scratch name first: a link cannot replace.
    int linked = -EEXIST;
    for (int attempt = 0; attempt < 100 && linked == -EEXIST; ++attempt) {
      scratch = ScratchName(directory);
      linked = host_.LinkUnnamed(open->fd, scratch);
    }
    if (linked < 0) {
      Close(handle);
      return FromErrno(-linked) == DosError::DiskFull ? DosError::DiskFull : DosError::WriteFault;
    }
    open->scratch_path = scratch;
  }
  const int closed = host_.Close(open->fd);
  handles_[static_cast<std::size_t>(handle - 1)].reset();
  if (closed < 0) {
    host_.Remove(scratch);
    return WriteFailure(closed);
  }
  if (const int result = host_.Rename(scratch, target); result < 0) {
    host_.Remove(scratch);
    return FromErrno(-result);
  }
  AfterReplacing(target, listing_mark);
  // The new content is in place; a directory that cannot be synced still
  // holds it.
  host_.SyncDirectory(directory);
  return DosError::None;
}

}  // namespace kelvor::dos
