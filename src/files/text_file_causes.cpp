// What a failed file step tells about its file: the name, and where on the
// host it is or would be.
#include <string>

#include "files/read_end_facts.h"
#include "files/text_files_steps.h"

namespace kelvor {

using namespace text_files_steps;

namespace {

// Where on the host a DOS name points, as far as the drive settings say,
// for a name that leads nowhere (a directory on the way is missing): the
// drive's host directory, its current directory unless the name starts at
// the root, and the name's parts. "" when the drive has no host directory.
std::string WhereDosLooks(const dos::Dos& dos, std::string_view name) {
  int drive = dos.CurrentDrive();
  if (name.size() >= 2 && name[1] == ':') {
    const char letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'Z') return "";
    drive = letter - 'A';
    name.remove_prefix(2);
  } else if (!name.empty() && name[0] == '/') {
    return std::string(name);  // a host path
  }
  std::string path = dos.DriveRoot(drive);
  if (path.empty()) return "";
  const bool rooted = !name.empty() && (name[0] == '\\' || name[0] == '/');
  if (!rooted) {
    path += '/';
    path += dos.CurrentDirectory(drive);
  }
  path += "/";
  path += name;
  std::string tidy;
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c == '/' && !tidy.empty() && tidy.back() == '/') continue;
    tidy.push_back(c);
  }
  return tidy;
}

// The letter of a drive the name leads to that has no host directory; 0
// for a name whose drive is there.
char UnsetDriveOf(const dos::ResolvedName& resolved, std::string_view name) {
  if (resolved.error != dos::DosError::InvalidDrive &&
      resolved.error != dos::DosError::DriveNotReady)
    return 0;
  if (name.size() >= 2 && name[1] == ':') return static_cast<char>(name[0] & ~0x20);
  return static_cast<char>('A' + resolved.drive);
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Where the first part of the name that is longer than the host takes
// begins, npos when none is: the look-up refuses such a part as a bad name
// before the host is asked.
std::size_t TooLongPartAt(std::string_view name) {
  std::size_t length = 0;
  for (std::size_t at = 0; at < name.size(); ++at) {
    length = IsSeparator(name[at]) ? 0 : length + 1;
    if (length > dos::kLongestNamePart) return at + 1 - length;
  }
  return std::string_view::npos;
}

// Where on the host a name with a part too long would be: the directory
// before that part, where the parts up to it lead to one, and the rest as
// written; else where DOS looks for the name as a whole.
std::string WhereTooLongNameLooks(const dos::Dos& dos, std::string_view name,
                                  std::size_t too_long_part) {
  std::size_t directory_end = too_long_part;
  if (directory_end > 0 && IsSeparator(name[directory_end - 1])) --directory_end;
  const std::string_view directory = name.substr(0, directory_end);
  const bool only_a_drive = directory.empty() || (directory.size() == 2 && directory[1] == ':');
  if (only_a_drive) return WhereDosLooks(dos, name);
  const dos::ResolvedName resolved = dos.Resolve(directory);
  if (resolved.error != dos::DosError::None || resolved.kind != dos::EntryKind::Directory ||
      resolved.host_path.empty())
    return WhereDosLooks(dos, name);
  std::string path = resolved.host_path;
  for (char c : name.substr(directory_end)) path.push_back(IsSeparator(c) ? '/' : c);
  return path;
}

}  // namespace

std::uint64_t TextFiles::FaultMark() const {
  return dos_.HostFaultMark();
}

FileCause TextFiles::NamedCause(FileOperation operation, std::string_view name,
                                std::uint64_t mark) const {
  // Taken first: the look-up below may meet the same fault again.
  const dos::HostFault fault = dos_.HostFaultSince(mark);
  FileCause cause{operation, std::string(name), "", false};
  cause.fault = fault;
  if (name.empty()) return cause;
  const dos::ResolvedName resolved = dos_.Resolve(name);
  const std::size_t too_long_part = TooLongPartAt(name);
  const bool too_long =
      resolved.error == dos::DosError::BadName && too_long_part != std::string_view::npos;
  if (too_long) cause.fault = dos::HostFault::NameTooLong;
  cause.unset_drive = UnsetDriveOf(resolved, name);
  cause.device = dos::IsDevice(resolved.kind);
  cause.host_path = resolved.host_path;
  if (too_long) cause.host_path = WhereTooLongNameLooks(dos_, name, too_long_part);
  if (cause.host_path.empty() && !cause.device && resolved.error == dos::DosError::PathNotFound)
    cause.host_path = WhereDosLooks(dos_, name);
  return cause;
}

FileCause TextFiles::NumberedCause(FileOperation operation, int number, std::uint64_t mark) const {
  if (number < kFirstFileNumber || number > kLastFileNumber || !files_[number]) return FileCause{};
  FileCause cause{operation, files_[number]->FullName(), files_[number]->HostPath()};
  cause.fault = dos_.HostFaultSince(mark);
  return cause;
}

NameTarget TextFiles::WhereNameLeads(std::string_view name) const {
  using Kind = NameTarget::Kind;
  const dos::ResolvedName resolved = dos_.Resolve(name);
  NameTarget target;
  target.host_path = resolved.host_path;
  switch (resolved.error) {
    case dos::DosError::None:
      break;
    case dos::DosError::BadName:
      target.kind = Kind::BadName;
      return target;
    case dos::DosError::InvalidDrive:
    case dos::DosError::DriveNotReady:
      target.kind = Kind::DriveNotSet;
      target.drive = UnsetDriveOf(resolved, name);
      return target;
    default:
      if (target.host_path.empty()) target.host_path = WhereDosLooks(dos_, name);
      return target;  // nothing: a directory on the way is missing
  }
  switch (resolved.kind) {
    case dos::EntryKind::File:
      target.kind = Kind::File;
      break;
    case dos::EntryKind::Directory:
      target.kind = Kind::Directory;
      break;
    case dos::EntryKind::NulDevice:
    case dos::EntryKind::OtherDevice:
      target.kind = Kind::Device;
      break;
    case dos::EntryKind::Special:
      target.kind = Kind::Other;
      break;
    case dos::EntryKind::Missing:
    case dos::EntryKind::DanglingLink:
      target.kind = Kind::Nothing;
      break;
  }
  return target;
}

std::string TextFiles::HostPathOf(int number) const {
  if (number < kFirstFileNumber || number > kLastFileNumber || !files_[number]) return "";
  return files_[number]->HostPath();
}

FileCause TextFiles::ReadCause(int number, bool counted, std::uint64_t mark) const {
  FileCause cause = NumberedCause(FileOperation::Read, number, mark);
  if (cause.operation == FileOperation::None) return cause;
  const OpenFileRecord& record = *files_[number];
  if (record.Mode() == FileMode::ForInput && !record.IsDevice())
    cause.read_end = ExamineReadEnd(dos_, record.HostPath(), counted);
  return cause;
}

}  // namespace kelvor
