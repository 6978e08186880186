// DOS paths and host paths to host files, part by part.
#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/host_names.h"
#include "platform/dos/host_paths.h"
#include "platform/dos/short_names.h"

namespace kelvor::dos {
namespace {

// Turns a typed name into a host path, a DOS full name and a kind, or into an error. Resolve picks
// the starting point, which is a drive's root, its current directory or the host root. Walk then
// takes the name part by part, extending one list of host names from which the later paths are
// built. MatchIn finds each part through the listing cache shared with the rest of the layer, so a
// result rests on kept listings as well as on the disk. IsDirectoryAsSpelled is a shorter check
// that skips the matching and confirms only exact spellings.
bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Empty parts are dropped, so leading, doubled and trailing separators leave no trace: "/A//B/"
// gives "A" and "B". The views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitTyped(std::string_view rest) {
  std::vector<std::string_view> typed;
  std::size_t at = 0;
  while (at < rest.size()) {
    std::size_t end = at;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    if (end > at) typed.push_back(rest.substr(at, end - at));
    at = end + 1;
  }
  return typed;
}

// The name a device goes by: the part without its extension, in capitals.
std::string DeviceName(std::string_view part) {
  return InCapitals(part.substr(0, part.find('.')));
}

// NUL, CON, AUX, PRN, LPT1-3 and COM1-4, with any extension.
EntryKind DeviceKind(std::string_view part) {
  const std::string base = DeviceName(part);
  if (base == "NUL") return EntryKind::NulDevice;
  static constexpr std::string_view kDevices[] = {"CON",  "AUX",  "PRN",  "LPT1", "LPT2",
                                                  "LPT3", "COM1", "COM2", "COM3", "COM4"};
  for (std::string_view device : kDevices) {
    if (base == device) return EntryKind::OtherDevice;
  }
  return EntryKind::Missing;
}

// The host name a typed part names in `directory`, or "".
std::string MatchIn(HostFileSystem& host, ListingCache& cache, const std::string& directory,
                    std::string_view part) {
  HostStatus status;
  const std::string exact = JoinHostPath(directory, {std::string(part)});
  // An exact spelling wins without touching the listing. LinkStatus does not follow links, so a
  // link whose target is gone still counts as found.
  if (host.LinkStatus(exact, status) == 0) return std::string(part);
  std::shared_ptr<const DirectoryListing> listing;
  bool fresh = false;
  if (cache.Listing(host, directory, listing, &fresh) != 0) return std::string();
  auto match = [&]() -> std::optional<std::string> {
    std::string_view wanted = part;
    std::optional<std::size_t> found = listing->Match(wanted);
    // "README." names README, as DOS takes it.
    if (!found && wanted.size() > 1 && wanted.back() == '.' &&
        wanted.find_first_not_of('.') != wanted.npos) {
      // Only one dot is dropped: "README.." is tried again as "README.", and a part made of
      // nothing but dots is not shortened.
      wanted.remove_suffix(1);
      found = listing->Match(wanted);
    }
    if (!found) return std::nullopt;
    const std::string name(listing->Name(*found));
    // A kept listing is trusted only as far as the host bears it out.
    if (!fresh && host.LinkStatus(JoinHostPath(directory, {name}), status) != 0)
      return std::nullopt;
    return name;
  };
  if (auto name = match()) return *name;
  // Nothing, or a name that is gone: a kept listing may have missed a
  // change that left the change time as it was.
  if (fresh || cache.Relist(host, directory, listing) != 0) return std::string();
  // The lambda captures by reference, so the second pass searches the new listing and skips the
  // host check. There are at most two passes.
  fresh = true;
  if (auto name = match()) return *name;
  return std::string();
}

}  // namespace

EntryKind Dos::KindOf(const std::string& host_path) const {
  HostStatus status;
  if (host_.LinkStatus(host_path, status) != 0) return EntryKind::Missing;
  // For a link, Status overwrites the link's own entry with its target's, so the switch below
  // judges what the link leads to.
  if (status.type == HostEntryType::SymbolicLink && host_.Status(host_path, status) != 0)
    return EntryKind::DanglingLink;
  switch (status.type) {
    case HostEntryType::Regular:
      return EntryKind::File;
    case HostEntryType::Directory:
      return EntryKind::Directory;
    default:
      return EntryKind::Special;
  }
}

// Extends parts in place, so it is both the starting directory and the result: {"A"} with ".." and
// "B" ends as {"B"}. After an error it may be half changed. The kind stays Directory when nothing
// is typed or the last part is "." or "..".
DosError Dos::Walk(const std::string& root, std::vector<std::string>& parts,
                   const std::vector<std::string_view>& typed, bool host_absolute,
                   EntryKind& kind) const {
  kind = EntryKind::Directory;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const std::string_view part = typed[i];
    const bool last = i + 1 == typed.size();
    if (part == ".") continue;
    if (part == "..") {
      if (parts.empty()) {
        // Above the host root ".." stays at the root, as on the host itself; above a drive's root
        // it is an error.
        if (host_absolute) continue;
        return DosError::PathNotFound;
      }
      parts.pop_back();
      continue;
    }
    const std::string directory = JoinHostPath(root, parts);
    if (last) {
      kind = DeviceKind(part);
      // Returns before the device name is added, so parts holds only its directory. The earlier
      // parts must still exist, and a device name in the middle of a path is matched like any
      // other name.
      if (IsDevice(kind)) return DosError::None;
    }
    // A typed name in code page 437 is looked for in its UTF-8 form first.
    const std::string host_form = HostFormOf(part);
    std::string found = MatchIn(host_, listings_, directory, host_form);
    // The bytes as typed are the second try, for a host name that is not in the converted form.
    if (found.empty() && host_form != part) found = MatchIn(host_, listings_, directory, part);
    if (!last) {
      if (found.empty()) return DosError::PathNotFound;
      parts.push_back(found);
      HostStatus status;
      // Status follows links, so a link to a directory can be walked through.
      if (host_.Status(JoinHostPath(root, parts), status) != 0 ||
          status.type != HostEntryType::Directory)
        return DosError::PathNotFound;
      continue;
    }
    if (found.empty()) {
      // A new name, kept as written (in its host form).
      std::string_view written = host_form;
      if (written.size() > 1 && written.back() == '.') written.remove_suffix(1);
      parts.emplace_back(written);
      kind = EntryKind::Missing;
    } else {
      parts.push_back(found);
      kind = KindOf(JoinHostPath(root, parts));
    }
  }
  return DosError::None;
}

std::string Dos::FullNameOf(int drive, const std::vector<std::string>& parts,
                            bool last_is_new) const {
  const Drive& owner = drives_[static_cast<std::size_t>(drive)];
  std::string full;
  full.push_back(static_cast<char>('A' + drive));
  full += ":\\";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) full.push_back('\\');
    // A new name has no host entry to take a short name from, so it is only put in capitals. With
    // drive 2 and new parts {"new.txt"} the result is "C:\NEW.TXT"; with no parts it is "C:\".
    if (last_is_new && i + 1 == parts.size()) {
      full += InCapitals(parts[i]);
    } else {
      full += ShortNameIn(host_, listings_, JoinHostPath(owner.root, parts, i), parts[i]);
    }
  }
  return full;
}

// False means only that the spelling was not confirmed: a directory typed in another case can fail
// here and still be found by Resolve.
bool Dos::IsDirectoryAsSpelled(std::string_view name) const {
  if (name.size() < 3 || name[1] != ':' || !IsLetter(name[0]) || !IsSeparator(name[2]))
    return false;
  const int drive = (name[0] | 0x20) - 'a';
  if (!DriveHasDisk(drive)) return false;
  const std::string_view rest = name.substr(2);
  if (HasForbiddenCharacter(rest)) return false;
  const std::vector<std::string_view> typed = SplitTyped(rest);
  std::vector<std::string> parts;
  for (const std::string_view part : typed) {
    if (part == "." || part == ".." || part.size() > kLongestNamePart) return false;
    parts.push_back(HostFormOf(part));
  }
  if (!typed.empty() && DeviceKind(typed.back()) != EntryKind::Missing) return false;
  HostStatus status;
  return host_.Status(JoinHostPath(drives_[static_cast<std::size_t>(drive)].root, parts), status) ==
             0 &&
         status.type == HostEntryType::Directory;
}

ResolvedName Dos::Resolve(std::string_view name) const {
  ResolvedName result;
  int drive = current_drive_;
  std::string_view rest = name;
  const bool drive_given = rest.size() >= 2 && rest[1] == ':' && IsLetter(rest[0]);
  if (drive_given) {
    // Setting bit 0x20 makes a capital small, so "C" and "c" both give 2. This holds only because
    // IsLetter was checked first.
    drive = (rest[0] | 0x20) - 'a';
    rest.remove_prefix(2);
  }
  if (HasForbiddenCharacter(rest)) {
    result.error = DosError::BadName;
    return result;
  }
  const std::vector<std::string_view> typed = SplitTyped(rest);
  for (std::string_view part : typed) {
    if (part.size() > kLongestNamePart) {
      result.error = DosError::BadName;
      return result;
    }
  }
  // "C:A" is not rooted and starts from that drive's current directory; "C:\A" starts from its
  // root.
  const bool rooted = !rest.empty() && IsSeparator(rest.front());

  // A host absolute path: "/" first and a first name the host root holds.
  const bool host_absolute = !drive_given && rooted && rest.front() == '/' && !typed.empty() &&
                             typed.front() != "." && typed.front() != ".." &&
                             !MatchIn(host_, listings_, "/", typed.front()).empty();
  std::vector<std::string> parts;
  EntryKind kind = EntryKind::Directory;
  if (host_absolute) {
    result.error = Walk("/", parts, typed, true, kind);
    if (result.error != DosError::None) return result;
    std::size_t root_length = 0;
    drive = DriveHolding(parts, root_length);
    // No drive covers the path, so result.drive is left unset and the host path doubles as the
    // full name.
    if (drive < 0) {
      result.kind = kind;
      result.host_path = JoinHostPath("/", parts);
      result.full_name = IsDevice(kind) ? DeviceName(typed.back()) : result.host_path;
      result.parts = parts;
      return result;
    }
    // Drops the drive root's own parts: with a root of /srv/disk, {"srv", "disk", "A"} and a
    // length of 2 leave {"A"}.
    parts.erase(parts.begin(), parts.begin() + static_cast<long>(root_length));
  } else {
    if (!DriveValid(drive)) {
      result.error = DosError::InvalidDrive;
      return result;
    }
    const Drive& start = drives_[static_cast<std::size_t>(drive)];
    if (start.root.empty()) {
      result.error = DosError::DriveNotReady;
      return result;
    }
    // A copy, so ".." in the walk cannot move the drive's current directory.
    if (!rooted) parts = start.current;
    result.error = Walk(start.root, parts, typed, false, kind);
    if (result.error != DosError::None) return result;
  }
  result.drive = drive;
  result.kind = kind;
  const std::string& root = drives_[static_cast<std::size_t>(drive)].root;
  // A device gets no host path; its bare name is the full name.
  if (IsDevice(kind)) {
    result.full_name = DeviceName(typed.back());
  } else {
    result.full_name = FullNameOf(drive, parts, kind == EntryKind::Missing);
    result.host_path = JoinHostPath(root, parts);
  }
  result.parts = std::move(parts);
  return result;
}

}  // namespace kelvor::dos
