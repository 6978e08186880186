/*
 * Sets up the in-memory drive C: for a fuzzer run, turns names below its root into host paths for
 * the file helpers, and aborts on a failed check.
 */
#include "support/fuzz_machine.h"

#include <cstdio>
#include <cstdlib>

namespace kelvor::fuzz {
namespace {

dos::DriveSettings DriveCOnRoot() {
  dos::DriveSettings settings;
  settings.mounts['C'] = std::string(kDriveRoot);
  return settings;
}

MemoryHostFileSystem& WithDriveRoot(MemoryHostFileSystem& host) {
  host.MakeDirectory(std::string(kDriveRoot));
  return host;
}

}  // namespace

// Member order matters: host is declared before dos, so the root directory exists when dos is
// built.
FuzzMachine::FuzzMachine() : dos(WithDriveRoot(host), DriveCOnRoot(), std::string(kDriveRoot)) {}

FuzzMachine::~FuzzMachine() {
  try {
    // A ProgramError escaping a destructor would terminate the process, so it is swallowed.
    files.CloseAllFiles();
  } catch (const ProgramError&) {
  }
}

std::string FuzzMachine::HostPath(std::string_view relative) const {
  // "PCB/DIR1" gives "/c/PCB/DIR1".
  return std::string(kDriveRoot) + "/" + std::string(relative);
}

void FuzzMachine::WriteFile(std::string_view relative, std::string bytes) {
  host.WriteFile(HostPath(relative), std::move(bytes));
}

std::string FuzzMachine::ReadFile(std::string_view relative) const {
  return host.FileBytes(HostPath(relative));
}

bool FuzzMachine::Exists(std::string_view relative) const {
  return host.Exists(HostPath(relative));
}

void Fail(std::string_view what) {
  // A string_view need not end in NUL, so the precision bounds the print.
  std::fprintf(stderr, "check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace kelvor::fuzz
