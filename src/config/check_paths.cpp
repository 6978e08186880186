#include "config/check_paths.h"

#include "platform/dos/host_names.h"

namespace kelvor {
namespace {

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

int DriveOf(std::string_view path) {
  return HasDrive(path) ? (path[0] | 0x20) - 'a' : -1;
}

// The host path a DOS path would have, by its drive's mount, for a path
// that leads nowhere yet.
std::string HostPathBelowDrive(const dos::Dos& dos, std::string_view dos_path) {
  const int drive = DriveOf(dos_path);
  if (drive < 0) return {};
  std::string host = dos.DriveRoot(drive);
  if (host.empty()) return {};
  std::string rest = dos::HostFormOf(dos_path.substr(2));
  for (char& c : rest)
    if (c == '\\') c = '/';
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.empty()) return host;
  if (host.back() != '/' && rest.front() != '/') host += '/';
  if (host.back() == '/' && rest.front() == '/') host.pop_back();
  return host + rest;
}

// A host path of any length, cut in the middle past a few lines' worth.
std::string HostNote(const std::string& host_path) {
  constexpr std::size_t kLongest = 160;
  if (host_path.empty()) return {};
  if (host_path.size() <= kLongest) return " (host " + host_path + ")";
  return " (host " + host_path.substr(0, kLongest / 2) + "..." +
         host_path.substr(host_path.size() - kLongest / 2) + ")";
}

// What is wrong with one path line; nothing when it names a directory.
std::optional<std::string> PathProblem(const dos::Dos& dos, std::string_view path,
                                       const std::string& file_full_name) {
  if (path.empty()) return "the path line is empty: it names no directory";
  const std::string name = PathToLookUp(path, file_full_name);
  // Most paths are spelled as the host spells them: one status call.
  if (dos.IsDirectoryAsSpelled(name)) return std::nullopt;
  const dos::ResolvedName resolved = dos.Resolve(name);
  // The path as a message shows it: its host form, cut when long.
  const auto shown = [&path] {
    const std::string quoted = Quoted(path);
    return quoted.substr(1, quoted.size() - 2);
  };
  switch (resolved.error) {
    case dos::DosError::None:
      break;
    case dos::DosError::BadName:
      return Quoted(path) + " is no valid path";
    case dos::DosError::InvalidDrive:
    case dos::DosError::DriveNotReady:
      return shown() + " is on drive " + std::string(1, name[0] & ~0x20) + ":, which is not set";
    default:
      return shown() + " names nothing" + HostNote(HostPathBelowDrive(dos, name));
  }
  switch (resolved.kind) {
    case dos::EntryKind::Directory:
      return std::nullopt;
    case dos::EntryKind::Missing:
    case dos::EntryKind::DanglingLink:
      return shown() + " names nothing" + HostNote(resolved.host_path);
    case dos::EntryKind::NulDevice:
    case dos::EntryKind::OtherDevice:
      return shown() + " names a device, no directory";
    default:
      return shown() + " names no directory" + HostNote(resolved.host_path);
  }
}

}  // namespace

std::string PathToLookUp(std::string_view path, const std::string& file_full_name) {
  if (HasDrive(path)) return std::string(path);
  const bool outside_drives = !HasDrive(file_full_name);
  if (!path.empty() && path.front() == '\\')
    return outside_drives ? std::string(path) : file_full_name.substr(0, 2) + std::string(path);
  if (!path.empty() && path.front() == '/') return std::string(path);
  const std::size_t separator = file_full_name.find_last_of(outside_drives ? "/" : "\\");
  return file_full_name.substr(0, separator + 1) + std::string(path);
}

std::vector<CheckProblem> PathProblems(dos::Dos& dos, const std::string& file_full_name,
                                       const std::vector<TextLine>& lines) {
  std::vector<CheckProblem> problems;
  for (std::size_t line = kFirstAddedPathLine; line <= lines.size(); line += 2) {
    // The record's filling blanks are no part of the path.
    std::string_view path = lines[line - 1].text;
    const std::size_t first = path.find_first_not_of(' ');
    path = first == std::string_view::npos
               ? std::string_view()
               : path.substr(first, path.find_last_not_of(' ') + 1 - first);
    if (const std::optional<std::string> problem = PathProblem(dos, path, file_full_name))
      problems.push_back({line, *problem});
  }
  return problems;
}

}  // namespace kelvor
