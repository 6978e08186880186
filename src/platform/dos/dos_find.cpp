// Find-first style listings: the entries of one directory that match a DOS
// pattern, with their attributes, sizes and time stamps.
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/dos/dos.h"
#include "platform/dos/host_paths.h"
#include "platform/dos/short_names.h"

namespace kelvor::dos {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

struct DosStamp {
  std::uint16_t time = 0;
  std::uint16_t date = 0;
};

DosStamp StampOf(std::int64_t seconds) {
  const time_t host_time = static_cast<time_t>(seconds);
  struct tm local {};
  if (localtime_r(&host_time, &local) == nullptr) return {};
  const int year = std::clamp(local.tm_year + 1900, 1980, 2107);
  DosStamp stamp;
  stamp.time =
      static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  stamp.date =
      static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  return stamp;
}

// Hidden, system and directory entries are found only when asked for.
bool Wanted(std::uint8_t attributes, std::uint8_t mask) {
  constexpr std::uint8_t kOnlyWhenAsked =
      attribute::kHidden | attribute::kSystem | attribute::kDirectory;
  return (attributes & kOnlyWhenAsked & ~mask) == 0;
}

}  // namespace

bool Dos::ReadOnly(const std::string& host_path) const {
  HostStatus status;
  if (host_.Status(host_path, status) == 0 && (status.mode & 0222) == 0) return true;
  return host_.CanWrite(host_path) != 0;
}

DosError Dos::FindFirstEntry(std::string_view pattern, std::uint8_t attribute_mask,
                             FindCursor& cursor, FindDetail detail) const {
  cursor = FindCursor{};
  cursor.detail = detail;
  std::size_t split = pattern.size();
  while (split > 0 && !IsSeparator(pattern[split - 1]) && !(split == 2 && pattern[1] == ':'))
    --split;
  const std::string_view directory_part = pattern.substr(0, split);
  const std::string_view wanted = pattern.substr(split);
  if (HasForbiddenCharacter(directory_part)) return DosError::BadName;
  std::string checked(wanted);
  std::replace(checked.begin(), checked.end(), '*', 'x');
  std::replace(checked.begin(), checked.end(), '?', 'x');
  if (HasForbiddenCharacter(checked)) return DosError::BadName;
  if (wanted.empty()) return DosError::NoMoreFiles;

  // "C:\BBS\" resolves as "C:\BBS"; "C:" and "" as the current directory.
  std::string directory_name(directory_part);
  if (directory_name.size() > 1 && IsSeparator(directory_name.back()) &&
      !(directory_name.size() == 3 && directory_name[1] == ':'))
    directory_name.pop_back();
  const ResolvedName directory = Resolve(directory_name);
  if (directory.error != DosError::None) return directory.error;
  if (directory.kind != EntryKind::Directory) return DosError::PathNotFound;

  if (const int result = listings_.Listing(host_, directory.host_path, cursor.listing);
      result < 0) {
    const DosError error = FromErrno(-result);
    return error == DosError::FileNotFound ? DosError::PathNotFound : error;
  }
  cursor.directory = directory.host_path;
  cursor.prefix = directory.full_name;
  if (!cursor.prefix.empty() && cursor.prefix.back() != '\\' && cursor.prefix.back() != '/')
    cursor.prefix.push_back('\\');
  cursor.wanted = wanted;
  cursor.wanted_form = FcbPatternOf(wanted);
  cursor.user = host_.UserId();
  cursor.attribute_mask = attribute_mask;
  // "." and ".." open every directory but the root of a drive.
  cursor.dots = directory.drive >= 0 && !directory.parts.empty() ? 2 : 0;
  return DosError::None;
}

namespace {

HostListedKind KindOfStatus(const HostStatus& status) {
  switch (status.type) {
    case HostEntryType::Regular:
      return HostListedKind::Regular;
    case HostEntryType::Directory:
      return HostListedKind::Directory;
    case HostEntryType::SymbolicLink:
      return HostListedKind::SymbolicLink;
    default:
      return HostListedKind::Other;
  }
}

}  // namespace

// Look-ups of the walk's entries: by name in the open directory, so the
// kernel does not walk the whole path again for each. The directory is
// opened at the walk's first look-up, if it comes to one.
class Dos::EntryLookUp {
 public:
  EntryLookUp(HostFileSystem& host, FindCursor& cursor) : host_(host), cursor_(cursor) {}
  int Status(const std::string& name, HostStatus& status) {
    if (const int fd = Directory(); fd >= 0) return host_.StatusAt(fd, name, status);
    return host_.Status(JoinHostPath(cursor_.directory, {name}), status);
  }
  int LinkStatus(const std::string& name, HostStatus& status) {
    if (const int fd = Directory(); fd >= 0) return host_.LinkStatusAt(fd, name, status);
    return host_.LinkStatus(JoinHostPath(cursor_.directory, {name}), status);
  }
  int CanWrite(const std::string& name) {
    if (const int fd = Directory(); fd >= 0) return host_.CanWriteAt(fd, name);
    return host_.CanWrite(JoinHostPath(cursor_.directory, {name}));
  }
  // The status tells most: no write bit, or the owner's (or the
  // superuser's) own bit, which only a read-only mount still refuses, and
  // one write check says that for the whole directory. Others ask.
  bool ReadOnly(const std::string& name, const HostStatus& status) {
    if ((status.mode & 0222) == 0) return true;
    const std::uint32_t user = cursor_.user;
    const bool own = user == 0 || (user == status.owner && (status.mode & 0200) != 0);
    if (own && cursor_.place_writable >= 0) return cursor_.place_writable == 0;
    const int result = CanWrite(name);
    if (own) cursor_.place_writable = result == -EROFS ? 0 : 1;
    return result != 0;
  }

 private:
  // The open directory's descriptor; -1 when it could not be opened (then
  // by whole paths).
  int Directory() {
    if (!cursor_.opened && !cursor_.open_failed) {
      const int fd = host_.OpenDirectory(cursor_.directory);
      if (fd >= 0) {
        cursor_.opened = std::make_shared<const OpenHostDirectory>(host_, fd);
      } else {
        cursor_.open_failed = true;
      }
    }
    return cursor_.opened ? cursor_.opened->Descriptor() : -1;
  }

  HostFileSystem& host_;
  FindCursor& cursor_;
};

bool Dos::FindNextEntry(FindCursor& cursor, DirectoryEntry& entry) const {
  const bool whole = cursor.detail == FindDetail::Whole;
  while (cursor.dots > 0) {
    const char* dots = cursor.dots == 2 ? "." : "..";
    --cursor.dots;
    if (!MatchesPattern(dots, cursor.wanted) ||
        !Wanted(attribute::kDirectory, cursor.attribute_mask))
      continue;
    entry = DirectoryEntry{};
    entry.short_name = dots;
    entry.attributes = attribute::kDirectory;
    if (!whole) return true;
    entry.host_name = dots;
    entry.full_name = cursor.prefix + dots;
    HostStatus status;
    if (EntryLookUp(host_, cursor).Status(".", status) == 0) {
      const DosStamp stamp = StampOf(status.modified);
      entry.time = stamp.time;
      entry.date = stamp.date;
    }
    return true;
  }
  if (!cursor.listing) return false;
  const DirectoryListing& listing = *cursor.listing;
  EntryLookUp look_up(host_, cursor);
  while (cursor.next < listing.size()) {
    const std::size_t i = cursor.next++;
    const FcbName& short_form = listing.ShortForm(i);
    if (!HasShortName(short_form) || !MatchesPattern(short_form, cursor.wanted_form)) continue;
    const std::string_view listed_name = listing.Name(i);
    // The kind as the listing told it; a status call only where it did not
    // say, or for a link, to learn what it leads to.
    HostStatus status;
    bool known = false;  // status holds the entry (or its link's target)
    HostListedKind kind = listing.Kind(i);
    if (kind == HostListedKind::Unknown || kind == HostListedKind::SymbolicLink) {
      const std::string host_name(listed_name);
      if (kind == HostListedKind::Unknown) {
        if (look_up.LinkStatus(host_name, status) != 0) continue;  // gone since the listing
        known = true;
        kind = KindOfStatus(status);
      }
      if (kind == HostListedKind::SymbolicLink) {
        known = look_up.Status(host_name, status) == 0;
        if (!known && look_up.LinkStatus(host_name, status) != 0) continue;  // gone
        kind = !known ? HostListedKind::Other : KindOfStatus(status);        // to nothing
        if (kind == HostListedKind::SymbolicLink) kind = HostListedKind::Other;
      }
    }
    std::uint8_t attributes = kind == HostListedKind::Directory ? attribute::kDirectory
                              : kind == HostListedKind::Regular ? attribute::kArchive
                                                                : attribute::kSystem;
    if (listed_name.front() == '.') attributes |= attribute::kHidden;
    if (!Wanted(attributes, cursor.attribute_mask)) continue;

    entry = DirectoryEntry{};
    entry.short_name = ShortNameText(short_form);
    entry.attributes = attributes;
    if (!whole) return true;

    // Handed out whole: now its size, time and write permission.
    std::string host_name(listed_name);
    if (!known && kind != HostListedKind::Other) {
      const int result = look_up.Status(host_name, status);
      if (result == -ENOENT) continue;  // gone since the listing
      known = result == 0;
    }
    entry.full_name = cursor.prefix + entry.short_name;
    entry.host_path = cursor.directory;
    if (entry.host_path.back() != '/') entry.host_path.push_back('/');
    entry.host_path += host_name;
    if (known && kind == HostListedKind::Regular) {
      if (look_up.ReadOnly(host_name, status)) entry.attributes |= attribute::kReadOnly;
      entry.size = static_cast<std::uint32_t>(
          std::min<std::uint64_t>(status.size, std::numeric_limits<std::uint32_t>::max()));
    }
    if (known) {
      const DosStamp stamp = StampOf(status.modified);
      entry.time = stamp.time;
      entry.date = stamp.date;
    }
    entry.host_name = std::move(host_name);
    return true;
  }
  // At the end: the directory need not stay open.
  cursor.opened.reset();
  return false;
}

DosError Dos::FindMatching(std::string_view pattern, std::uint8_t attribute_mask,
                           std::vector<DirectoryEntry>& out) const {
  out.clear();
  FindCursor cursor;
  if (const DosError error = FindFirstEntry(pattern, attribute_mask, cursor);
      error != DosError::None)
    return error;
  DirectoryEntry entry;
  while (FindNextEntry(cursor, entry)) out.push_back(std::move(entry));
  return out.empty() ? DosError::NoMoreFiles : DosError::None;
}

}  // namespace kelvor::dos
