/*
 * Turns a host failure into what callers report: FromErrno folds a positive errno into a DOS
 * error, and ErrorNumberOf folds that into a console number. HostFaultOf reads the same errno
 * separately, since the folding cannot be undone afterwards. The functions keep no state. EDQUOT,
 * for example, becomes DiskFull and then 61, while its fault stays QuotaExceeded.
 */
#include "platform/dos/dos_error.h"

#include <cerrno>

namespace kelvor::dos {

int ErrorNumberOf(DosError error) {
  switch (error) {
    case DosError::None:
      return 0;
    case DosError::FileNotFound:
    case DosError::NoMoreFiles:
      return 53;
    case DosError::PathNotFound:
    case DosError::InvalidDrive:
    case DosError::DriveNotReady:
      return 76;
    case DosError::TooManyOpenFiles:
      return 67;
    case DosError::InvalidHandle:
      return 52;
    case DosError::DeviceFault:
      return 57;
    case DosError::SharingViolation:
    case DosError::LockViolation:
      return 70;
    case DosError::DiskFull:
      return 61;
    case DosError::BadName:
      return 64;
    case DosError::InvalidFunction:
    case DosError::AccessDenied:
    case DosError::WriteFault:
    case DosError::ReadFault:
    case DosError::OwnerNotKept:
    case DosError::LinkRefused:
      return 75;
  }
  // Reached only by a value that is none of the enumerators. With no default label above, a
  // compiler can warn when a new error has no case.
  return 75;
}

// A negative host result has to be negated first; passed as it is, it matches no case and comes
// out as AccessDenied.
DosError FromErrno(int error_number) {
  switch (error_number) {
    case 0:
      return DosError::None;
    case ENOENT:
      return DosError::FileNotFound;
    case ENOTDIR:
      return DosError::PathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::TooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosError::DiskFull;
    case EBUSY:
    case ETXTBSY:
      return DosError::SharingViolation;
    case EAGAIN:
      return DosError::LockViolation;
    case ENAMETOOLONG:
    case EILSEQ:
      return DosError::BadName;
    case EBADF:
      return DosError::InvalidHandle;
    default:
      // EACCES, EPERM, EROFS, EISDIR, ELOOP, EIO, ...: refused.
      return DosError::AccessDenied;
  }
}

HostFault HostFaultOf(int error_number) {
  switch (error_number) {
    case EROFS:
      return HostFault::ReadOnlyFileSystem;
    case ENOSPC:
      return HostFault::NoSpace;
    case EDQUOT:
      return HostFault::QuotaExceeded;
    case EIO:
      return HostFault::InputOutput;
    case ENAMETOOLONG:
      return HostFault::NameTooLong;
    case ELOOP:
      return HostFault::LinkLoop;
    case EFBIG:
      return HostFault::FileSizeLimit;
    default:
      return HostFault::None;
  }
}

}  // namespace kelvor::dos
