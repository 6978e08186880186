// MS-DOS on host directories: drive letters mounted on host directories, one
// current directory per drive, DOS paths and 8.3 short names resolved to host
// names, find-first style listings, and file handles with DOS errors. The
// text files and the int 21h services are built on this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/fault_noting_host.h"
#include "platform/dos/host_file_system.h"
#include "platform/dos/host_paths.h"
#include "platform/dos/replacement_policy.h"

namespace kelvor::dos {

inline constexpr int kDriveCount = 26;  // A to Z; drive numbers count from 0 = A

// Drive letter -> host directory.
struct DriveSettings {
  std::map<char, std::string> mounts;
};

// The process's working directory on the host ("/" if it cannot be read).
std::string HostWorkingDirectory();

// Attribute bits as find-first reports them.
namespace attribute {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
}  // namespace attribute

struct DirectoryEntry {
  std::string short_name;  // 8.3 in capitals: "NAME.EXT" or "NAME"; "." and ".."
  std::uint8_t attributes = 0;
  std::uint32_t size = 0;  // files only; capped at 4 GiB - 1
  std::uint16_t time = 0;  // DOS packed time and date of the last change
  std::uint16_t date = 0;
  std::string host_name;  // the name on the host ("." and ".." for those)
  std::string full_name;  // "C:\\DIR\\NAME.EXT": what Resolve gives for it
  // The entry on the host. Short names that are aliases change as names
  // come and go in the directory; this does not.
  std::string host_path;
};

// A host directory open for look-ups relative to it, closed with the last
// cursor that holds it.
class OpenHostDirectory {
 public:
  OpenHostDirectory(HostFileSystem& host, int fd) : host_(host), fd_(fd) {}
  ~OpenHostDirectory() { host_.Close(fd_); }
  OpenHostDirectory(const OpenHostDirectory&) = delete;
  OpenHostDirectory& operator=(const OpenHostDirectory&) = delete;
  int Descriptor() const { return fd_; }

 private:
  HostFileSystem& host_;
  int fd_;
};

// What a walk tells of each entry. Its short name and attributes come from
// the listing; the rest costs a status call per entry.
enum class FindDetail {
  Whole,        // also size, time stamp, the read-only bit and the host names
  NameAndKind,  // short name and attributes (no read-only bit) only
};

// A find-first listing walked entry by entry: an entry's attributes, size
// and time are looked up only when it is handed out, by its name in its
// open directory.
struct FindCursor {
  std::shared_ptr<const DirectoryListing> listing;
  FindDetail detail = FindDetail::Whole;
  std::shared_ptr<const OpenHostDirectory> opened;  // at the first look-up
  bool open_failed = false;                         // then by whole paths
  // Whether the file system takes writes, once a write check told (-1
  // before).
  int place_writable = -1;
  std::uint32_t user = 0;  // this process's
  FcbName wanted_form{};   // the pattern's
  std::string directory;   // host path
  std::string prefix;      // "C:\\DIR\\": what the full names begin with
  std::string wanted;      // the last part of the pattern
  std::uint8_t attribute_mask = 0;
  int dots = 0;          // "." and ".." still to come: 2, 1 or 0
  std::size_t next = 0;  // the listing's next entry to look at
};

enum class EntryKind {
  Missing,       // nothing of that name (yet): a new file would get it
  File,          // a regular file (or a link to one)
  Directory,     // a directory (or a link to one)
  NulDevice,     // NUL: reads nothing, swallows writes
  OtherDevice,   // CON, AUX, PRN, LPT1-3, COM1-4: every transfer fails
  DanglingLink,  // a symbolic link to nothing
  Special,       // a pipe, socket or device node of the host
};

// The longest part of a path (a directory or file name) that the host takes.
inline constexpr std::size_t kLongestNamePart = 255;

// NUL and the other DOS devices: names that are no file on the host.
inline bool IsDevice(EntryKind kind) {
  return kind == EntryKind::NulDevice || kind == EntryKind::OtherDevice;
}

struct ResolvedName {
  // Not None when the name leads nowhere: BadName, PathNotFound (a directory
  // on the way is missing or is a file), InvalidDrive, DriveNotReady.
  DosError error = DosError::None;
  EntryKind kind = EntryKind::Missing;
  int drive = -1;  // -1 for a host path outside every drive
  // "C:\\DIR\\NAME.EXT" in capitals (short names); outside every drive, the
  // host path. Two names for the same file give the same full name.
  std::string full_name;
  std::string host_path;
  std::vector<std::string> parts;  // host names below the drive's root
};

// How a file is opened. Nothing is ever emptied at the open: the caller
// truncates when it means to.
enum class OpenIntent {
  ReadExisting,       // must exist
  WriteOrCreate,      // write only; created when missing
  ReadWriteOrCreate,  // read and write; created when missing
  ReadWriteExisting,  // read and write; must exist
};

using Handle = int;

// What the host knows of a file open under a handle.
struct HandleHostFile {
  int fd = -1;
  // As the open told them (0 and 0 where it could not).
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

struct OpenedFile {
  Handle handle = -1;
  std::string full_name;                // as ResolvedName::full_name
  std::string host_path;                // as ResolvedName::host_path ("" for a device)
  EntryKind kind = EntryKind::Missing;  // File, NulDevice or OtherDevice
};

class Dos {
 public:
  Dos(HostFileSystem& host, DriveSettings drives, std::string host_working_directory);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // --- Drives and directories ----------------------------------------------
  int CurrentDrive() const { return current_drive_; }
  // Makes a valid drive current (one without a disk too, as DOS does); false
  // and nothing changed for a drive not in the map.
  bool SelectDrive(int drive);
  // The "number of logical drives" select disk reports: one past the last
  // valid drive, at least 5.
  int LastDriveCount() const;
  // In the drive map: mounted, or A: and B:, which are there without a disk.
  bool DriveValid(int drive) const;
  // Mounted on a host directory.
  bool DriveHasDisk(int drive) const;
  // The host directory a drive is mounted on ("" without a disk).
  std::string DriveRoot(int drive) const;
  // "BBS\\LISTS" in short names, "" at the root (and for a drive without a
  // disk or not valid).
  std::string CurrentDirectory(int drive) const;
  // Makes the path the current directory of its drive; the current drive
  // stays. PathNotFound, AccessDenied, BadName, InvalidDrive, DriveNotReady;
  // on failure nothing changes.
  DosError ChangeDirectory(std::string_view path);

  // --- What the program's file policy builds on ----------------------------
  // The host file system the layer works on.
  HostFileSystem& Host() const { return host_; }
  // Asked at every open for writing and every replacement (none: files are
  // written as they are named).
  void SetReplacementPolicy(ReplacementPolicy* policy) { policy_ = policy; }
  // The host file behind a handle: false for a device or a closed handle.
  bool HostFileOf(Handle handle, HandleHostFile& out) const;
  // The host names in `directory` that begin with `prefix`, in sorted order
  // (none when it cannot be listed); from the kept listing when it is
  // current.
  std::vector<std::string> HostNamesStartingWith(const std::string& directory,
                                                 std::string_view prefix) const;
  // The program changed the entries of the host directory that holds
  // `host_path`: its kept listing goes.
  void EntriesChanged(const std::string& host_path) const;

  // --- Names ---------------------------------------------------------------
  // A DOS path ("C:\\PCB\\MAIN\\CNAMES", "C:NAME", "\\ROOT\\NAME", "NAME",
  // "\\" or "/", with \ or / between the parts) or a host absolute path
  // ("/srv/bbs/cnames"), part by part: exact host name, else the same name
  // in another case, else an 8.3 short name; a last part that matches
  // nothing is a new name, kept as written. No wildcards here: * and ? are
  // a bad name like " < > | and control characters.
  ResolvedName Resolve(std::string_view name) const;
  // Whether a path with its drive and a leading backslash ("C:\\FILES\\D1")
  // names a directory with every part spelled as the host spells it, which
  // is what Resolve finds first: one status call. False says nothing (an
  // alias, another case, a device, "." or "..", or nothing there): Resolve
  // tells then.
  bool IsDirectoryAsSpelled(std::string_view name) const;

  // The entries of a directory matching the last part of `pattern`
  // ("C:\\BBS\\*.*"), in sorted host-name order ("." and ".." first outside
  // the root). DOS matching on short names: name and extension separately,
  // `*` fills the rest of its field, `?` one character (or none at the end).
  // attribute_mask as int 21h 4Eh takes it: normal and read-only files
  // always; hidden, system and directory entries only when their bit is in
  // the mask. None with at least one entry; NoMoreFiles when nothing
  // matches; PathNotFound, BadName, InvalidDrive, DriveNotReady.
  DosError FindMatching(std::string_view pattern, std::uint8_t attribute_mask,
                        std::vector<DirectoryEntry>& out) const;
  // The same one entry at a time: FindFirstEntry starts the walk (errors as
  // FindMatching, but None even when nothing will match), FindNextEntry
  // gives the next matching entry, false at the end.
  DosError FindFirstEntry(std::string_view pattern, std::uint8_t attribute_mask, FindCursor& cursor,
                          FindDetail detail = FindDetail::Whole) const;
  bool FindNextEntry(FindCursor& cursor, DirectoryEntry& entry) const;

  // --- Files ---------------------------------------------------------------
  // FileNotFound (ReadExisting of a missing file, a dangling link),
  // PathNotFound, AccessDenied (a directory, read-only, a refused place, a
  // dangling link or host special file for writing), TooManyOpenFiles,
  // SharingViolation, BadName, InvalidDrive, DriveNotReady.
  DosError Open(std::string_view name, OpenIntent intent, OpenedFile& out);
  // The same for a name already resolved.
  DosError Open(const ResolvedName& name, OpenIntent intent, OpenedFile& out);
  // A new file in the directory of `target`, for writing; the target must
  // be a place the program could open for writing (errors as Open). The
  // file has no name where the host allows that, so that nothing is left of
  // it if the program dies; elsewhere it is a scratch file created
  // exclusively under a name that holds the machine and the process id
  // (".kelvor-<machine>-<pid>-<8 hex digits>.$$$"). The replacement policy
  // is told of the directory first (it sweeps it of leftovers). Writes are held back in 64 KiB
  // pieces. For NUL and the other devices the device itself is opened.
  //
  // CommitReplacement lets the replacement policy prepare the new file (its
  // refusal ends the commit, the target as it was), writes it all to the
  // disk (fsync), names it, renames it over the target and syncs the
  // directory. Close of an uncommitted replacement drops it. A replacement
  // breaks the target's hard links, as any replacement by rename does.
  //
  // With LinkAtEnd::Replace a link named `target` is replaced by the new
  // file, as a missing file would be, and never followed.
  DosError OpenReplacement(std::string_view target, OpenedFile& out,
                           LinkAtEnd at_end = LinkAtEnd::Follow);
  // The same for a name already resolved.
  DosError OpenReplacement(const ResolvedName& target, OpenedFile& out,
                           LinkAtEnd at_end = LinkAtEnd::Follow);
  // The file a replacement is to replace, opened for reading: FileNotFound
  // when there is none yet.
  DosError OpenReplaced(Handle replacement, OpenedFile& out);
  DosError CommitReplacement(Handle handle);

  // `got` bytes read; 0 at the end of the file. ReadFault, DeviceFault,
  // AccessDenied (a handle opened for writing only), InvalidHandle.
  DosError Read(Handle handle, char* buffer, std::size_t size, std::size_t& got);
  // All of it or an error: DiskFull when the disk took fewer bytes (`written`
  // says how many it took), WriteFault, DeviceFault, InvalidHandle.
  DosError Write(Handle handle, const char* buffer, std::size_t size, std::size_t& written);
  // Absolute byte offset from 0.
  DosError Seek(Handle handle, std::uint32_t offset);
  DosError Size(Handle handle, std::uint32_t& size);
  DosError Truncate(Handle handle, std::uint32_t size);
  DosError Close(Handle handle);
  int OpenHandleCount() const;

  // Deletes one file (no wildcards). FileNotFound (missing, a device),
  // AccessDenied (read-only, a directory, a link to nothing, a refused
  // place), PathNotFound.
  DosError Delete(std::string_view name);
  // Deletes an entry FindMatching gave, by its host path (its short name may
  // have moved on to another entry since); errors as Delete.
  DosError DeleteFound(const DirectoryEntry& entry);

  // The login name of the user who owns a host file ("" when it cannot be
  // told): whom a refused replacement names.
  std::string OwnerNameOf(const std::string& host_path);

  // The host's reason for a failure that the DOS codes fold into another: a
  // mark taken before a service, then the latest fault noted since it (None
  // when the host gave none).
  std::uint64_t HostFaultMark() const { return noting_host_.FaultCount(); }
  HostFault HostFaultSince(std::uint64_t mark) const {
    return noting_host_.FaultCount() > mark ? noting_host_.LastFault() : HostFault::None;
  }

 private:
  struct Drive {
    bool valid = false;
    std::string root;                  // host directory; "" without a disk
    std::vector<std::string> current;  // host names below the root
  };
  struct OpenHandle;
  class EntryLookUp;

  // The drive whose root holds a host path (the deepest), and how many of
  // the path's names the root takes; -1 when none does.
  int DriveHolding(const std::vector<std::string>& host_parts, std::size_t& root_length) const;
  // Follows typed parts from `parts` below `root`; the last part is looked up
  // and its kind set, a missing one kept as written.
  DosError Walk(const std::string& root, std::vector<std::string>& parts,
                const std::vector<std::string_view>& typed, bool host_absolute,
                EntryKind& kind) const;
  std::string FullNameOf(int drive, const std::vector<std::string>& parts, bool last_is_new) const;
  EntryKind KindOf(const std::string& host_path) const;
  DosError DeleteHostFile(EntryKind kind, const std::string& host_path);
  bool ReadOnly(const std::string& host_path) const;
  OpenHandle* Find(Handle handle);
  // Another handle wrote a file: readers of the same file forget what they
  // read ahead.
  void Changed(const OpenHandle& writer);
  Handle AddHandle(std::unique_ptr<OpenHandle> handle);
  // Writes out what a replacement holds back.
  DosError WriteBehind(OpenHandle& open);
  // Around a replacement of the existing entry `host_path`, which leaves the
  // names of its directory as they were: a listing right before stays.
  ListingCache::Mark BeforeReplacing(const std::string& host_path) const;
  void AfterReplacing(const std::string& host_path, const ListingCache::Mark& mark) const;
  // Gives a handle its host file, and notes which file that is.
  void Describe(OpenHandle& handle, int fd);
  // Opens a host file as the open itself decides whether it exists: without
  // creating first, then exclusively (a link planted meanwhile is never
  // followed), again if another process made it in between.
  int OpenHostFile(const std::string& host_path, unsigned flags, bool& created);
  // A fresh scratch name in `directory`:
  // ".kelvor-<machine>-<pid>-<8 hex digits>.$$$".
  std::string ScratchName(const std::string& directory);
  // A named scratch file for a replacement in `directory`; -errno on failure.
  int CreateScratch(const std::string& directory, std::uint32_t mode, std::string& scratch);
  // Removes from `directory` the scratch files of this machine's processes
  // that are gone.
  void RemoveLeftovers(const std::string& directory);

  FaultNotingHost noting_host_;  // every host call goes through it
  HostFileSystem& host_;
  mutable ListingCache listings_;
  std::array<Drive, kDriveCount> drives_{};
  int current_drive_ = 2;
  std::vector<std::unique_ptr<OpenHandle>> handles_;
  ReplacementPolicy* policy_ = nullptr;
};

}  // namespace kelvor::dos
