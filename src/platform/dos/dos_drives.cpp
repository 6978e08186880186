// Drives, the start-up drive and directory, and the current directory of each
// drive.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/dos/host_paths.h"
#include "platform/dos/open_handle.h"

namespace kelvor::dos {
namespace {

constexpr int kDriveA = 0;
constexpr int kDriveB = 1;
constexpr int kDriveC = 2;
constexpr int kDriveD = 3;
// The longest current directory DOS keeps: its 64-byte buffer less the zero.
constexpr std::size_t kMaxCurrentDirectory = 63;

// An absolute host directory with its links resolved when it exists.
std::string CanonicalRoot(HostFileSystem& host, const std::string& directory,
                          const std::string& working_directory) {
  std::string absolute = directory;
  if (absolute.empty() || absolute.front() != '/') {
    absolute = working_directory;
    absolute.push_back('/');
    absolute += directory;
  }
  std::string resolved;
  if (host.RealPath(absolute, resolved) == 0) absolute = resolved;
  return JoinHostPath("/", SplitHostPath(absolute));
}

}  // namespace

std::string HostWorkingDirectory() {
  std::unique_ptr<char, void (*)(void*)> directory(::getcwd(nullptr, 0), &std::free);
  return directory ? std::string(directory.get()) : std::string("/");
}

Dos::Dos(HostFileSystem& host, DriveSettings drives, std::string host_working_directory)
    : noting_host_(host), host_(noting_host_) {
  std::string working = CanonicalRoot(host_, host_working_directory, "/");
  // The settings name drives by capital letter; C: is the host's root unless
  // they give it a directory (emplace keeps one that is given).
  drives.mounts.emplace('C', "/");
  for (const auto& [letter, directory] : drives.mounts) {
    const int drive = letter - 'A';
    if (drive < 0 || drive >= kDriveCount) continue;
    drives_[static_cast<std::size_t>(drive)].valid = true;
    drives_[static_cast<std::size_t>(drive)].root = CanonicalRoot(host_, directory, working);
  }
  // The floppy drives are there, empty, as on any PC.
  drives_[kDriveA].valid = true;
  drives_[kDriveB].valid = true;

  const std::vector<std::string> working_parts = SplitHostPath(working);
  std::size_t root_length = 0;
  int drive = DriveHolding(working_parts, root_length);
  if (drive >= 0) {
    drives_[static_cast<std::size_t>(drive)].current.assign(
        working_parts.begin() + static_cast<long>(root_length), working_parts.end());
    // Deeper than DOS lets a current directory be: the directory gets a
    // drive of its own, as one that no drive holds.
    if (CurrentDirectory(drive).size() > kMaxCurrentDirectory) {
      drives_[static_cast<std::size_t>(drive)].current.clear();
      drive = -1;
    }
  }
  if (drive < 0) {
    for (int free = kDriveD; free < kDriveCount; ++free) {
      if (!drives_[static_cast<std::size_t>(free)].valid) {
        drives_[static_cast<std::size_t>(free)].valid = true;
        drives_[static_cast<std::size_t>(free)].root = working;
        drive = free;
        break;
      }
    }
  }
  current_drive_ = drive < 0 ? kDriveC : drive;
}

Dos::~Dos() {
  for (Handle handle = 1; handle <= static_cast<Handle>(handles_.size()); ++handle) {
    if (handles_[static_cast<std::size_t>(handle - 1)]) Close(handle);
  }
}

int Dos::DriveHolding(const std::vector<std::string>& host_parts, std::size_t& root_length) const {
  int best = -1;
  std::size_t best_length = 0;
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const Drive& candidate = drives_[static_cast<std::size_t>(drive)];
    if (!candidate.valid || candidate.root.empty()) continue;
    const std::vector<std::string> root = SplitHostPath(candidate.root);
    if (root.size() > host_parts.size()) continue;
    if (!std::equal(root.begin(), root.end(), host_parts.begin())) continue;
    const bool deeper = best < 0 || root.size() > best_length;
    const bool current_on_tie = root.size() == best_length && drive == current_drive_;
    if (deeper || current_on_tie) {
      best = drive;
      best_length = root.size();
    }
  }
  root_length = best_length;
  return best;
}

bool Dos::SelectDrive(int drive) {
  if (!DriveValid(drive)) return false;
  current_drive_ = drive;
  return true;
}

int Dos::LastDriveCount() const {
  int last = 0;
  for (int drive = 0; drive < kDriveCount; ++drive) {
    if (drives_[static_cast<std::size_t>(drive)].valid) last = drive;
  }
  return std::max(5, last + 2);
}

bool Dos::DriveValid(int drive) const {
  return drive >= 0 && drive < kDriveCount && drives_[static_cast<std::size_t>(drive)].valid;
}

bool Dos::DriveHasDisk(int drive) const {
  return DriveValid(drive) && !drives_[static_cast<std::size_t>(drive)].root.empty();
}

std::string Dos::DriveRoot(int drive) const {
  return DriveValid(drive) ? drives_[static_cast<std::size_t>(drive)].root : std::string();
}

std::string Dos::CurrentDirectory(int drive) const {
  if (!DriveHasDisk(drive)) return std::string();
  const std::string full =
      FullNameOf(drive, drives_[static_cast<std::size_t>(drive)].current, false);
  return full.substr(3);  // after "C:\"
}

DosError Dos::ChangeDirectory(std::string_view path) {
  const ResolvedName target = Resolve(path);
  if (target.error != DosError::None) return target.error;
  if (target.drive < 0 || target.kind != EntryKind::Directory) return DosError::PathNotFound;
  // DOS refuses a current directory deeper than its 64-byte buffer holds.
  if (target.full_name.size() - 3 > kMaxCurrentDirectory) return DosError::PathNotFound;
  // A directory that cannot be read cannot be listed or entered.
  if (const int result = host_.CanEnterDirectory(target.host_path); result < 0) {
    const DosError error = FromErrno(-result);
    return error == DosError::FileNotFound ? DosError::PathNotFound : error;
  }
  drives_[static_cast<std::size_t>(target.drive)].current = target.parts;
  return DosError::None;
}

}  // namespace kelvor::dos
