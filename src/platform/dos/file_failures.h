// What the DOS layer's file services share (inside the layer only): how a
// failed host call is reported as DOS reports it, and the directory and
// last name of a host path.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/dos_error.h"

namespace kelvor::dos {

// The failure of an open, as DOS names it.
inline DosError OpenFailure(int error_number, bool creating) {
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
inline DosError WriteFailure(int result) {
  return FromErrno(-result) == DosError::DiskFull ? DosError::DiskFull : DosError::WriteFault;
}

inline DosError KindRefusal(EntryKind kind, bool for_writing) {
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

// The directory that holds a host path ("/" for the root's entries).
inline std::string ParentOf(const std::string& host_path) {
  const std::size_t slash = host_path.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : host_path.substr(0, slash);
}

inline std::string_view LastNameOf(const std::string& host_path) {
  const std::size_t slash = host_path.rfind('/');
  return slash == std::string::npos ? std::string_view(host_path)
                                    : std::string_view(host_path).substr(slash + 1);
}

}  // namespace kelvor::dos
