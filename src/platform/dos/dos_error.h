// What a DOS service answers when it fails: the MS-DOS error codes, plus the
// two failures that MS-DOS reports in ways of its own (a short write, a name
// with forbidden characters). Every host failure becomes one of these.
#pragma once

#include <cstdint>

namespace kelvor::dos {

enum class DosError : std::uint16_t {
  None = 0,
  InvalidFunction = 0x01,
  FileNotFound = 0x02,
  PathNotFound = 0x03,
  TooManyOpenFiles = 0x04,  // also: no room for a new directory entry
  AccessDenied = 0x05,      // read-only, a directory, a refused place
  InvalidHandle = 0x06,
  InvalidDrive = 0x0F,
  NoMoreFiles = 0x12,    // find-first/next: nothing (more) matches
  DriveNotReady = 0x15,  // A: and B: without a disk
  WriteFault = 0x1D,
  ReadFault = 0x1E,
  DeviceFault = 0x1F,       // CON, AUX, PRN, LPT1-3, COM1-4
  SharingViolation = 0x20,  // held by another program
  LockViolation = 0x21,
  DiskFull = 0x27,  // the disk took fewer bytes than given
  BadName = 0x7B,   // characters no file name may hold
  // A replacement could not be given the owner, group or mode of the file
  // it replaces; the file is left as it was.
  OwnerNotKept = 0x105,
  // A symbolic link on the way to a file to be written was made by someone
  // else in a shared directory; nothing is written through it.
  LinkRefused = 0x106,
};

constexpr std::uint16_t CodeOf(DosError error) {
  return static_cast<std::uint16_t>(error);
}

// The console's error number (console/error.h) for a failure, as a file
// operation reports it: 53 no such file, 76 no such directory, 75 refused,
// 61 disk full, 67 no handle, 70 busy, 64 bad name, 57 device. 0 for None.
int ErrorNumberOf(DosError error);

// The DOS error for a host errno value (positive, as errno holds it).
DosError FromErrno(int error_number);

// Host failures that the DOS codes fold into others (a read-only file system
// is "access denied" to DOS, a full quota a full disk): the host's own
// reason, kept beside the code so that the report can name it.
enum class HostFault : std::uint8_t {
  None,
  ReadOnlyFileSystem,  // EROFS
  NoSpace,             // ENOSPC
  QuotaExceeded,       // EDQUOT
  InputOutput,         // EIO
  NameTooLong,         // ENAMETOOLONG
  LinkLoop,            // ELOOP
  FileSizeLimit,       // EFBIG: past the process's limit (ulimit -f)
};

// The fault of a host errno value (positive); None for every other value.
HostFault HostFaultOf(int error_number);

}  // namespace kelvor::dos
