// What the DOS layer's file services share (inside the layer only): how a
// failed host call is reported as DOS reports it.
#pragma once

#include <cerrno>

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

}  // namespace kelvor::dos
