// Find-first style listings: the entries of one directory that match a DOS
// pattern, with their attributes, sizes and time stamps.
#include <time.h>

#include <algorithm>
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

DosError Dos::FindMatching(std::string_view pattern, std::uint8_t attribute_mask,
                           std::vector<DirectoryEntry>& out) const {
  out.clear();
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

  DirectoryListing listing;
  if (const int result = ListSorted(host_, directory.host_path, listing); result < 0) {
    const DosError error = FromErrno(-result);
    return error == DosError::FileNotFound ? DosError::PathNotFound : error;
  }
  std::string prefix = directory.full_name;
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/') prefix.push_back('\\');

  // "." and ".." open every directory but the root of a drive.
  if (directory.drive >= 0 && !directory.parts.empty()) {
    for (const char* dots : {".", ".."}) {
      if (!MatchesPattern(dots, wanted) || !Wanted(attribute::kDirectory, attribute_mask)) continue;
      DirectoryEntry entry;
      entry.short_name = dots;
      entry.host_name = dots;
      entry.attributes = attribute::kDirectory;
      entry.full_name = prefix + dots;
      HostStatus status;
      if (host_.Status(directory.host_path, status) == 0) {
        const DosStamp stamp = StampOf(status.modified);
        entry.time = stamp.time;
        entry.date = stamp.date;
      }
      out.push_back(std::move(entry));
    }
  }

  for (std::size_t i = 0; i < listing.names.size(); ++i) {
    const std::string& short_name = listing.short_names[i];
    if (!MatchesPattern(short_name, wanted)) continue;
    const std::string host_path = JoinHostPath(directory.host_path, {listing.names[i]});
    DirectoryEntry entry;
    entry.short_name = short_name;
    entry.host_name = listing.names[i];
    entry.full_name = prefix + short_name;
    entry.host_path = host_path;
    HostStatus status;
    const bool known =
        host_.LinkStatus(host_path, status) == 0 &&
        (status.type != HostEntryType::SymbolicLink || host_.Status(host_path, status) == 0);
    if (!known) {
      entry.attributes = attribute::kSystem;  // a dangling link
    } else if (status.type == HostEntryType::Directory) {
      entry.attributes = attribute::kDirectory;
    } else if (status.type == HostEntryType::Regular) {
      entry.attributes = attribute::kArchive;
      if ((status.mode & 0222) == 0 || host_.CanWrite(host_path) != 0)
        entry.attributes |= attribute::kReadOnly;
      entry.size = static_cast<std::uint32_t>(
          std::min<std::uint64_t>(status.size, std::numeric_limits<std::uint32_t>::max()));
    } else {
      entry.attributes = attribute::kSystem;
    }
    if (entry.host_name.front() == '.') entry.attributes |= attribute::kHidden;
    if (known) {
      const DosStamp stamp = StampOf(status.modified);
      entry.time = stamp.time;
      entry.date = stamp.date;
    }
    if (Wanted(entry.attributes, attribute_mask)) out.push_back(std::move(entry));
  }
  return out.empty() ? DosError::NoMoreFiles : DosError::None;
}

}  // namespace kelvor::dos
