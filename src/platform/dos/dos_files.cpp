// File handles: open, create, read, write, seek, close, delete.
#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/file_failures.h"
#include "platform/dos/open_handle.h"

namespace kelvor::dos {

// Handles count from 1, so handle 1 is slot 0. A closed handle gives null just as one out of range
// does, and callers turn both into InvalidHandle.
Dos::OpenHandle* Dos::Find(Handle handle) {
  if (handle < 1 || handle > static_cast<Handle>(handles_.size())) return nullptr;
  return handles_[static_cast<std::size_t>(handle - 1)].get();
}

// The lowest free slot is used first: with 1, 2 and 3 open and 2 closed, the next handle is 2
// again. A number kept after Close may therefore come to mean another file.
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

// Closed slots stay in the vector as null, so its size is not the count.
int Dos::OpenHandleCount() const {
  int count = 0;
  for (const auto& handle : handles_) count += handle ? 1 : 0;
  return count;
}

DosError Dos::Open(std::string_view name, OpenIntent intent, OpenedFile& out) {
  return Open(Resolve(name), intent, out);
}

// Devices skip the host checks and the host open, and get a handle without a descriptor. For files
// the refusals come before the open, because with a creating intent the open itself may already
// make the file.
DosError Dos::Open(const ResolvedName& resolved, OpenIntent intent, OpenedFile& out) {
  out = OpenedFile{};
  if (resolved.error != DosError::None) return resolved.error;
  const bool for_writing = intent != OpenIntent::ReadExisting;
  const bool may_create =
      intent == OpenIntent::WriteOrCreate || intent == OpenIntent::ReadWriteOrCreate;
  auto handle = std::make_unique<OpenHandle>();
  handle->kind = resolved.kind;
  handle->readable = intent != OpenIntent::WriteOrCreate;
  handle->writable = for_writing;
  if (!IsDevice(resolved.kind)) {
    // A name the look-up did not find may be there by now: the open tells.
    const bool unseen = resolved.kind == EntryKind::Missing;
    if (const DosError refusal = KindRefusal(resolved.kind, may_create);
        refusal != DosError::None && !unseen)
      return refusal;
    // ReadOnly also refuses a file without any write bit, which the host would still let the
    // superuser open for writing.
    if (for_writing && resolved.kind == EntryKind::File && ReadOnly(resolved.host_path))
      return DosError::AccessDenied;
    if (for_writing && policy_ != nullptr) {
      std::string real_path;
      const DosError refusal =
          policy_->CheckWritePath(resolved.host_path, LinkAtEnd::Follow, real_path);
      if (refusal != DosError::None) return refusal;
    }
    const unsigned flags = intent == OpenIntent::ReadExisting ? host_open::kRead
                           : intent == OpenIntent::WriteOrCreate
                               ? host_open::kWrite
                               : host_open::kRead | host_open::kWrite;
    bool created = false;
    const int fd = may_create ? OpenHostFile(resolved.host_path, flags, created)
                              : host_.Open(resolved.host_path, flags, 0);
    if (fd < 0) return OpenFailure(-fd, may_create);
    // Opening a file that was there already leaves its directory's entries as they were.
    if (created) EntriesChanged(resolved.host_path);
    Describe(*handle, fd);
  }
  out.kind = handle->kind;
  out.full_name = resolved.full_name;
  if (out.kind == EntryKind::File) out.host_path = resolved.host_path;
  out.handle = AddHandle(std::move(handle));
  return DosError::None;
}

// Opens first and creates only on ENOENT. If another process makes the file between the two calls,
// the exclusive create gives EEXIST and the next round opens it. A dangling link gives ENOENT and
// then EEXIST every time, so the rounds are limited and end in -EEXIST.
int Dos::OpenHostFile(const std::string& host_path, unsigned flags, bool& created) {
  created = false;
  // What a status call said may be old already (another process, or a file
  // system's cached entry): the open decides.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = host_.Open(host_path, flags, 0666);
    if (fd != -ENOENT) return fd;
    // A new file is made exclusively: a link planted under its name is not
    // followed.
    const int made =
        host_.Open(host_path, flags | host_open::kCreate | host_open::kExclusive, 0666);
    if (made != -EEXIST) {
      created = made >= 0;
      return made;
    }
  }
  return -EEXIST;
}

void Dos::Describe(OpenHandle& handle, int fd) {
  handle.fd = fd;
  handle.kind = EntryKind::File;
  HostStatus status;
  if (host_.FileStatus(fd, status) == 0) {
    handle.device = status.device;
    handle.inode = status.inode;
  }
}

// Lends the descriptor without giving it up: the handle still owns it, and Close ends its use.
// Devices have none and give false.
bool Dos::HostFileOf(Handle handle, HandleHostFile& out) const {
  out = HandleHostFile{};
  if (handle < 1 || static_cast<std::size_t>(handle) > handles_.size()) return false;
  const OpenHandle* open = handles_[static_cast<std::size_t>(handle - 1)].get();
  if (open == nullptr || open->fd < 0) return false;
  out = HandleHostFile{open->fd, open->device, open->inode};
  return true;
}

// A read-only handle serves small reads from a block read ahead. The host's file offset may then
// be past the caller's, which position tracks.
DosError Dos::Read(Handle handle, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  OpenHandle* open = Find(handle);
  if (open == nullptr) return DosError::InvalidHandle;
  if (!open->readable) return DosError::AccessDenied;
  if (open->kind == EntryKind::NulDevice) return DosError::None;
  if (open->kind == EntryKind::OtherDevice) return DosError::DeviceFault;
  const bool nothing_ahead = open->ahead_next == open->ahead.size();
  // A writable handle bypasses the buffer, so its reads and writes share one host offset. A large
  // read goes straight to the host only when nothing is left ahead, or it would skip those bytes.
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
    // At the end of the file this leaves the buffer empty, so got is 0 with no error, and the next
    // call asks the host again.
    open->ahead.resize(static_cast<std::size_t>(result));
  }
  // With 10 bytes left ahead and 100 asked for, got is 10. A short count is not yet the end of the
  // file.
  got = std::min(size, open->ahead.size() - open->ahead_next);
  std::copy_n(open->ahead.data() + open->ahead_next, got, buffer);
  open->ahead_next += got;
  open->position += got;
  return DosError::None;
}

// Called after a write or truncation, so that other handles on the same file, matched by device
// and inode, do not serve old bytes.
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
  // Bytes for a replacement are held back and counted as written at once. A host failure can thus
  // surface in a later Write, Seek, Size or Truncate.
  if (open->replacement) {
    open->behind.insert(open->behind.end(), buffer, buffer + size);
    written = size;
    return open->behind.size() >= kWriteBehindSize ? WriteBehind(*open) : DosError::None;
  }
  // The host may take fewer bytes than given, so the rest is offered again. On failure, written
  // still tells how many went through.
  while (written < size) {
    const std::int64_t result = host_.Write(open->fd, buffer + written, size - written);
    // Taken as a full disk; going on would repeat the same call without progress.
    if (result == 0) {
      // Earlier rounds may have changed the file even though this one failed.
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
    // Bytes held back belong at the old offset, so they go out before it moves.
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
    // The host's size does not count bytes still held back.
    if (const DosError error = WriteBehind(*open); error != DosError::None) return error;
  }
  HostStatus status;
  if (const int result = host_.FileStatus(open->fd, status); result < 0) return FromErrno(-result);
  // A file of 5 GiB reports 4294967295; a plain cast would wrap it to 1073741824.
  size = static_cast<std::uint32_t>(std::min<std::uint64_t>(status.size, 0xFFFFFFFFu));
  return DosError::None;
}

DosError Dos::Truncate(Handle handle, std::uint32_t size) {
  OpenHandle* open = Find(handle);
  if (open == nullptr) return DosError::InvalidHandle;
  if (open->fd < 0) return DosError::None;
  if (open->replacement) {
    // Held-back bytes written after the cut could make the file longer again.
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
  // The slot is freed even when the host's close failed, so a failed Close must not be repeated:
  // the number may already be another file's.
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
  // The kind is looked up afresh, as the entry may have changed since it was listed.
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
    // Devices and missing names both end here.
    default:
      return DosError::FileNotFound;
  }
  // POSIX removal depends on the directory's permissions, so the host alone would let a read-only
  // file go.
  if (ReadOnly(host_path)) return DosError::AccessDenied;
  const int removed = host_.Remove(host_path);
  if (removed == 0) EntriesChanged(host_path);
  if (const int result = removed; result < 0) {
    // Only the two not-found errors pass through; EBUSY, for one, becomes AccessDenied here rather
    // than SharingViolation.
    const DosError error = FromErrno(-result);
    return error == DosError::FileNotFound || error == DosError::PathNotFound
               ? error
               : DosError::AccessDenied;
  }
  return DosError::None;
}

}  // namespace kelvor::dos
