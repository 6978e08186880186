// DOS names on a drive of any host names: a name on drive C: never leads
// above the drive's root, however many `..` it holds; a name resolves to the
// same file again through the full name it is given; the short names of a
// directory are valid 8.3 names, each given once, and each leads back to its
// own host name; a change of directory stays on the drive.
//
// Input: host names to create (paths below C:'s root with / between parts, a
// trailing / for a directory), one per line, up to a zero byte; then the
// names to resolve, one per line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/host_paths.h"
#include "platform/dos/short_names.h"
#include "support/fuzz_machine.h"

namespace {

using namespace kelvor;
using fuzz::Check;

const std::string kRoot(fuzz::kDriveRoot);

bool OnTheDrive(const std::string& host_path) {
  return host_path == kRoot || host_path.starts_with(kRoot + "/");
}

void CheckResolved(dos::Dos& dos, std::string_view name) {
  const dos::ResolvedName resolved = dos.Resolve(name);
  if (resolved.error != dos::DosError::None || resolved.drive != 2 || dos::IsDevice(resolved.kind))
    return;
  Check(OnTheDrive(resolved.host_path), "a name leads above the drive's root");
  Check(resolved.full_name.starts_with("C:\\"), "a full name off the drive");
  if (resolved.kind == dos::EntryKind::Missing) return;
  const dos::ResolvedName again = dos.Resolve(resolved.full_name);
  Check(again.error == dos::DosError::None, "the full name does not resolve");
  Check(again.host_path == resolved.host_path, "the full name leads to another file");
  Check(again.full_name == resolved.full_name, "the full name is not its own full name");
}

void CheckShortNames(dos::HostFileSystem& host, const std::string& directory) {
  dos::DirectoryListing listing;
  if (dos::ListSorted(host, directory, listing) != 0) return;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    Check(listing.Find(listing.Name(i)) == i, "a host name does not find its own entry");
    const std::string short_name = listing.ShortName(i);
    Check(dos::IsValidShortName(short_name), "a short name that is no 8.3 name");
    Check(seen.insert(short_name).second, "a short name given twice");
    Check(dos::MatchesPattern(short_name, "*.*"), "*.* does not match a short name");
    Check(dos::MatchesPattern(short_name, short_name), "a short name does not match itself");
    const auto found = listing.Match(short_name);
    Check(found.has_value(), "a short name matches nothing");
    // Another entry may carry this name in another case; otherwise it is ours.
    if (kelvor::InCapitals(listing.Name(*found)) != short_name)
      Check(*found == i, "a short name leads to another entry");
  }
}

// Host names may hold anything but / and NUL; the layer's own scratch names
// are left to it.
bool UsableHostName(std::string_view part) {
  return !part.empty() && part != "." && part != ".." && part.size() <= 64;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputBytes input(data, size);
  fuzz::FuzzMachine machine;
  std::set<std::string> directories{kRoot};
  std::string tree(input.Until('\0'));
  std::size_t created = 0;
  for (std::size_t at = 0; at <= tree.size() && created < 64;) {
    const std::size_t end = std::min(tree.find('\n', at), tree.size());
    const std::string line = tree.substr(at, end - at);
    at = end + 1;
    std::string path = kRoot;
    bool usable = !line.empty();
    std::vector<std::string> parts;
    for (std::size_t from = 0; from <= line.size();) {
      const std::size_t slash = std::min(line.find('/', from), line.size());
      const std::string part = line.substr(from, slash - from);
      from = slash + 1;
      if (slash == line.size() && part.empty()) break;  // a trailing /
      if (!UsableHostName(part)) usable = false;
      parts.push_back(part);
    }
    if (!usable || parts.empty()) continue;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      path += "/" + parts[i];
      directories.insert(path);
    }
    path += "/" + parts.back();
    // A name already taken by the other kind stays what it is.
    bool clash = false;
    std::string prefix = kRoot;
    for (std::size_t i = 0; i + 1 < parts.size() && !clash; ++i) {
      prefix += "/" + parts[i];
      dos::HostStatus status;
      clash =
          machine.host.Status(prefix, status) == 0 && status.type != dos::HostEntryType::Directory;
    }
    if (clash || machine.host.Exists(path)) continue;
    if (line.ends_with('/')) {
      machine.host.MakeDirectory(path);
      directories.insert(path);
    } else {
      machine.host.WriteFile(path, "x");
    }
    ++created;
  }

  for (const std::string& directory : directories) CheckShortNames(machine.host, directory);

  while (!input.Empty()) {
    const std::string name(input.Until('\n'));
    CheckResolved(machine.dos, name);
    if (machine.dos.ChangeDirectory(name) == dos::DosError::None) {
      const dos::ResolvedName here = machine.dos.Resolve(".");
      Check(here.error == dos::DosError::None, "the current directory does not resolve");
      Check(OnTheDrive(here.host_path), "the current directory is above the drive's root");
      Check(here.kind == dos::EntryKind::Directory, "the current directory is no directory");
      CheckResolved(machine.dos, "..");
      CheckResolved(machine.dos, "..\\..\\..");
    }
  }
  return 0;
}
