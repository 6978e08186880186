// File handles: open, create, read, write, seek, close, delete, and the
// replacement of a file through a scratch file beside it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/host_paths.h"
#include "platform/dos/open_handle.h"

namespace kelvor::dos {

namespace {

// The failure of an open, as DOS names it.
DosError OpenFailure(int error_number, bool creating) {
  switch (error_number) {
    case ENOENT:
      return creating ? DosError::PathNotFound : DosError::FileNotFound;
    case ENOSPC:
    case EDQUOT:
      return DosError::TooManyOpenFiles;  // no room for the new entry
    case EEXIST:
      return DosError::AccessDenied;
    default:
      return FromErrno(error_number);
  }
}

// A failed write, flush or close (a negative errno): the disk was full, or
// the write failed.
DosError WriteFailure(int result) {
  return FromErrno(-result) == DosError::DiskFull ? DosError::DiskFull : DosError::WriteFault;
}

DosError KindRefusal(EntryKind kind, bool for_writing) {
  switch (kind) {
    case EntryKind::Directory:
    case EntryKind::Special:
      return DosError::AccessDenied;
    case EntryKind::DanglingLink:
      // Writing would create the link's target somewhere else.
      return for_writing ? DosError::AccessDenied : DosError::FileNotFound;
    case EntryKind::Missing:
      return for_writing ? DosError::None : DosError::FileNotFound;
    default:
      return DosError::None;
  }
}

// Scratch files of replacements: ".kelvor-<process id>-<8 hex digits>.$$$".
constexpr std::string_view kScratchPrefix = ".kelvor-";
constexpr std::string_view kScratchSuffix = ".$$$";

// The process id a scratch file name carries; nothing for any other name.
std::optional<int> ScratchProcessOf(std::string_view name) {
  if (!name.starts_with(kScratchPrefix) || !name.ends_with(kScratchSuffix)) return std::nullopt;
  name.remove_prefix(kScratchPrefix.size());
  name.remove_suffix(kScratchSuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash > 9 || name[0] == '0')
    return std::nullopt;
  const std::string_view digits = name.substr(0, dash);
  const std::string_view tag = name.substr(dash + 1);
  if (tag.size() != 8) return std::nullopt;
  int process = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    process = process * 10 + (c - '0');
  }
  for (const char c : tag) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  return process;
}

std::string ParentOf(const std::string& host_path) {
  const std::size_t slash = host_path.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : host_path.substr(0, slash);
}

}  // namespace

Dos::OpenHandle* Dos::Find(Handle handle) {
  if (handle < 1 || handle > static_cast<Handle>(handles_.size())) return nullptr;
  return handles_[static_cast<std::size_t>(handle - 1)].get();
}

Handle Dos::AddHandle(std::unique_ptr<OpenHandle> handle) {
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (!handles_[i]) {
      handles_[i] = std::move(handle);
      return static_cast<Handle>(i + 1);
    }
  }
  handles_.push_back(std::move(handle));
  return static_cast<Handle>(handles_.size());
}

int Dos::OpenHandleCount() const {
  int count = 0;
  for (const auto& handle : handles_) count += handle ? 1 : 0;
  return count;
}

DosError Dos::Open(std::string_view name, OpenIntent intent, OpenedFile& out) {
  out = OpenedFile{};
  const ResolvedName resolved = Resolve(name);
  if (resolved.error != DosError::None) return resolved.error;
  const bool for_writing = intent != OpenIntent::ReadExisting;
  auto handle = std::make_unique<OpenHandle>();
  handle->kind = resolved.kind;
  handle->readable = intent != OpenIntent::WriteOrCreate;
  handle->writable = for_writing;
  if (!IsDevice(resolved.kind)) {
    if (const DosError refusal = KindRefusal(resolved.kind, for_writing); refusal != DosError::None)
      return refusal;
    if (for_writing && resolved.kind == EntryKind::File && ReadOnly(resolved.host_path))
      return DosError::AccessDenied;
    unsigned flags = intent == OpenIntent::ReadExisting    ? host_open::kRead
                     : intent == OpenIntent::WriteOrCreate ? host_open::kWrite
                                                           : host_open::kRead | host_open::kWrite;
    const bool creating = resolved.kind == EntryKind::Missing;
    // A new file is made exclusively: a link planted under its name is not followed.
    if (creating) flags |= host_open::kCreate | host_open::kExclusive;
    const int fd = host_.Open(resolved.host_path, flags, 0666);
    if (fd < 0) return OpenFailure(-fd, creating);
    if (creating) EntriesChanged(resolved.host_path);
    handle->fd = fd;
    handle->kind = EntryKind::File;
    HostStatus status;
    if (host_.FileStatus(fd, status) == 0) {
      handle->device = status.device;
      handle->inode = status.inode;
    }
  }
  out.kind = handle->kind;
  out.full_name = resolved.full_name;
  if (out.kind == EntryKind::File) out.host_path = resolved.host_path;
  out.handle = AddHandle(std::move(handle));
  return DosError::None;
}

DosError Dos::OpenReplacement(std::string_view target, OpenedFile& out) {
  out = OpenedFile{};
  const ResolvedName resolved = Resolve(target);
  if (resolved.error != DosError::None) return resolved.error;
  if (IsDevice(resolved.kind)) return Open(target, OpenIntent::WriteOrCreate, out);
  if (const DosError refusal = KindRefusal(resolved.kind, true); refusal != DosError::None)
    return refusal;

  std::string target_path = resolved.host_path;
  bool keep_mode = false;
  HostStatus status;
  if (resolved.kind == EntryKind::File) {
    if (ReadOnly(resolved.host_path)) return DosError::AccessDenied;
    // Replace what a link points at, not the link.
    std::string real;
    if (host_.RealPath(resolved.host_path, real) == 0) target_path = real;
    keep_mode = host_.Status(target_path, status) == 0;
  } else {
    HostStatus directory;
    if (host_.Status(ParentOf(target_path), directory) != 0) return DosError::PathNotFound;
  }

  const std::string directory = ParentOf(target_path);
  auto handle = std::make_unique<OpenHandle>();
  handle->writable = true;
  handle->replacement = true;
  handle->target_path = target_path;
  // A kill leaves a named scratch file (between naming and renaming, or a
  // whole one where unnamed files are refused): the first replacement in a
  // directory looks for those, before anything of its own is open.
  if (swept_directories_.insert(directory).second) RemoveLeftovers(directory);
  int fd = host_.OpenUnnamed(directory, 0666);
  if (fd < 0) {
    fd = CreateScratch(directory, handle->scratch_path);
    if (fd < 0) return OpenFailure(-fd, true);
  }
  handle->fd = fd;
  if (keep_mode) {
    if (const int result = host_.SetMode(fd, status.mode); result < 0) {
      host_.Close(fd);
      if (!handle->scratch_path.empty()) host_.Remove(handle->scratch_path);
      return FromErrno(-result);
    }
  }
  out.kind = EntryKind::File;
  out.full_name = resolved.full_name;
  out.host_path = resolved.host_path;
  out.handle = AddHandle(std::move(handle));
  return DosError::None;
}

std::string Dos::ScratchName(const std::string& directory) {
  static std::random_device random;
  char tag[16];
  std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(random()));
  return JoinHostPath(directory, {std::string(kScratchPrefix) + std::to_string(host_.ProcessId()) +
                                  "-" + tag + std::string(kScratchSuffix)});
}

int Dos::CreateScratch(const std::string& directory, std::string& scratch) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    scratch = ScratchName(directory);
    const int fd =
        host_.Open(scratch, host_open::kWrite | host_open::kCreate | host_open::kExclusive, 0666);
    if (fd != -EEXIST) {
      if (fd < 0) scratch.clear();
      if (fd >= 0) EntriesChanged(scratch);
      return fd;
    }
  }
  scratch.clear();
  return -ENFILE;
}

void Dos::RemoveLeftovers(const std::string& directory) {
  // The kept listing is sorted, so the scratch names are one run of it: a
  // directory of many names costs a look-up, not a walk, when it is current.
  std::shared_ptr<const DirectoryListing> listing;
  if (listings_.Listing(host_, directory, listing) < 0) return;
  const std::vector<std::string> names = listing->NamesStartingWith(kScratchPrefix);
  const int own = host_.ProcessId();
  const std::uint32_t user = host_.UserId();
  for (const std::string& name : names) {
    const std::optional<int> process = ScratchProcessOf(name);
    if (!process || *process == own) continue;
    const std::string path = JoinHostPath(directory, {name});
    HostStatus status;
    if (host_.LinkStatus(path, status) != 0 || status.type != HostEntryType::Regular ||
        status.owner != user)
      continue;
    if (!host_.ProcessRunning(*process) && host_.Remove(path) == 0) EntriesChanged(path);
  }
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
  if (const DosError error = WriteBehind(*open); error != DosError::None) {
    Close(handle);
    return error;
  }
  if (const int result = host_.Sync(open->fd); result < 0) {
    Close(handle);
    return WriteFailure(result);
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

DosError Dos::Read(Handle handle, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  OpenHandle* open = Find(handle);
  if (open == nullptr) return DosError::InvalidHandle;
  if (!open->readable) return DosError::AccessDenied;
  if (open->kind == EntryKind::NulDevice) return DosError::None;
  if (open->kind == EntryKind::OtherDevice) return DosError::DeviceFault;
  const bool nothing_ahead = open->ahead_next == open->ahead.size();
  if (open->writable || (size >= kReadAheadSize && nothing_ahead)) {
    const std::int64_t result = host_.Read(open->fd, buffer, size);
    if (result < 0) return DosError::ReadFault;
    got = static_cast<std::size_t>(result);
    open->position += got;
    return DosError::None;
  }
  if (nothing_ahead) {
    open->ahead.resize(kReadAheadSize);
    open->ahead_next = 0;
    const std::int64_t result = host_.Read(open->fd, open->ahead.data(), kReadAheadSize);
    if (result < 0) {
      open->ahead.clear();
      return DosError::ReadFault;
    }
    open->ahead.resize(static_cast<std::size_t>(result));
  }
  got = std::min(size, open->ahead.size() - open->ahead_next);
  std::copy_n(open->ahead.data() + open->ahead_next, got, buffer);
  open->ahead_next += got;
  open->position += got;
  return DosError::None;
}

void Dos::Changed(const OpenHandle& writer) {
  if (writer.inode == 0) return;
  for (auto& other : handles_) {
    if (!other || other.get() == &writer || other->ahead_next == other->ahead.size()) continue;
    if (other->device != writer.device || other->inode != writer.inode) continue;
    // What was read ahead may be old now: read again from where the reader stands.
    other->ahead.clear();
    other->ahead_next = 0;
    host_.Seek(other->fd, static_cast<std::int64_t>(other->position));
  }
}

DosError Dos::Write(Handle handle, const char* buffer, std::size_t size, std::size_t& written) {
  written = 0;
  OpenHandle* open = Find(handle);
  if (open == nullptr) return DosError::InvalidHandle;
  if (!open->writable) return DosError::AccessDenied;
  if (open->kind == EntryKind::NulDevice) {
    written = size;
    return DosError::None;
  }
  if (open->kind == EntryKind::OtherDevice) return DosError::DeviceFault;
  if (open->replacement) {
    open->behind.insert(open->behind.end(), buffer, buffer + size);
    written = size;
    return open->behind.size() >= kWriteBehindSize ? WriteBehind(*open) : DosError::None;
  }
  while (written < size) {
    const std::int64_t result = host_.Write(open->fd, buffer + written, size - written);
    if (result == 0) {
      Changed(*open);
      return DosError::DiskFull;
    }
    if (result < 0) {
      Changed(*open);
      return WriteFailure(static_cast<int>(result));
    }
    written += static_cast<std::size_t>(result);
  }
  Changed(*open);
  return DosError::None;
}

DosError Dos::Seek(Handle handle, std::uint32_t offset) {
  OpenHandle* open = Find(handle);
  if (open == nullptr) return DosError::InvalidHandle;
  if (open->fd < 0) return DosError::None;
  if (open->replacement) {
    if (const DosError error = WriteBehind(*open); error != DosError::None) return error;
  }
  open->ahead.clear();
  open->ahead_next = 0;
  open->position = offset;
  return host_.Seek(open->fd, offset) < 0 ? DosError::AccessDenied : DosError::None;
}

DosError Dos::Size(Handle handle, std::uint32_t& size) {
  size = 0;
  OpenHandle* open = Find(handle);
  if (open == nullptr) return DosError::InvalidHandle;
  if (open->fd < 0) return DosError::None;
  if (open->replacement) {
    if (const DosError error = WriteBehind(*open); error != DosError::None) return error;
  }
  HostStatus status;
  if (const int result = host_.FileStatus(open->fd, status); result < 0) return FromErrno(-result);
  size = static_cast<std::uint32_t>(std::min<std::uint64_t>(status.size, 0xFFFFFFFFu));
  return DosError::None;
}

DosError Dos::Truncate(Handle handle, std::uint32_t size) {
  OpenHandle* open = Find(handle);
  if (open == nullptr) return DosError::InvalidHandle;
  if (open->fd < 0) return DosError::None;
  if (open->replacement) {
    if (const DosError error = WriteBehind(*open); error != DosError::None) return error;
  }
  if (const int result = host_.Truncate(open->fd, size); result < 0) return WriteFailure(result);
  Changed(*open);
  return DosError::None;
}

DosError Dos::Close(Handle handle) {
  OpenHandle* open = Find(handle);
  if (open == nullptr) return DosError::InvalidHandle;
  DosError error = DosError::None;
  if (open->fd >= 0) {
    if (const int result = host_.Close(open->fd); result < 0) error = WriteFailure(result);
  }
  // An uncommitted replacement leaves the target as it was; what it held
  // back is dropped.
  if (!open->scratch_path.empty()) host_.Remove(open->scratch_path);
  handles_[static_cast<std::size_t>(handle - 1)].reset();
  return error;
}

DosError Dos::Delete(std::string_view name) {
  const ResolvedName resolved = Resolve(name);
  if (resolved.error != DosError::None) return resolved.error;
  return DeleteHostFile(resolved.kind, resolved.host_path);
}

DosError Dos::DeleteFound(const DirectoryEntry& entry) {
  if (entry.host_path.empty()) return DosError::FileNotFound;
  return DeleteHostFile(KindOf(entry.host_path), entry.host_path);
}

DosError Dos::DeleteHostFile(EntryKind kind, const std::string& host_path) {
  switch (kind) {
    case EntryKind::File:
      break;
    case EntryKind::Directory:
    case EntryKind::DanglingLink:
    case EntryKind::Special:
      return DosError::AccessDenied;
    default:
      return DosError::FileNotFound;
  }
  if (ReadOnly(host_path)) return DosError::AccessDenied;
  const int removed = host_.Remove(host_path);
  if (removed == 0) EntriesChanged(host_path);
  if (const int result = removed; result < 0) {
    const DosError error = FromErrno(-result);
    return error == DosError::FileNotFound || error == DosError::PathNotFound
               ? error
               : DosError::AccessDenied;
  }
  return DosError::None;
}

}  // namespace kelvor::dos
