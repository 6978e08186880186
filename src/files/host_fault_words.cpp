/*
 * Decides whether the fault noted in a FileCause accounts for the error number that was raised
 * and, if so, gives the words that tell it. WordsForFault first asks Explains, which pairs a fault
 * with the numbers it can surface as, and only then looks the fault up in kWords. Nothing is kept
 * between calls.
 */
#include "files/host_fault_words.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace kelvor {
namespace {

using dos::HostFault;

// Consulted only for a read-only file system, which refuses these operations but not a read. An
// operation missing from the list counts as reading, so a new one that writes has to be added
// here.
bool Changes(FileOperation operation) {
  switch (operation) {
    case FileOperation::OpenForWriting:
    case FileOperation::OpenForAppending:
    case FileOperation::Write:
    case FileOperation::Close:
    case FileOperation::Delete:
      return true;
    default:
      return false;
  }
}

bool OneOf(int number, std::initializer_list<int> numbers) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// The error numbers that the DOS layer gives for each fault.
bool Explains(HostFault fault, int number, FileOperation operation) {
  // Without a default case, a compiler that checks enum switches can point out a new fault that
  // has no numbers yet.
  switch (fault) {
    case HostFault::None:
      return false;
    case HostFault::ReadOnlyFileSystem:
      return number == error::kPathFileAccessError && Changes(operation);
    case HostFault::NoSpace:
    case HostFault::QuotaExceeded:
      return OneOf(number, {error::kDiskFull, error::kTooManyFiles});
    case HostFault::InputOutput:
      return OneOf(number, {error::kPathFileAccessError, error::kDeviceIoError});
    case HostFault::NameTooLong:
      return OneOf(number, {error::kBadFileName, error::kFileNotFound, error::kPathNotFound,
                            error::kPathFileAccessError});
    case HostFault::LinkLoop:
      return OneOf(number,
                   {error::kFileNotFound, error::kPathNotFound, error::kPathFileAccessError});
    case HostFault::FileSizeLimit:
      return number == error::kDiskFull;
  }
  return false;
}

// The views in `words` point at string literals, so a returned copy stays valid for the whole run.
struct WordsOfFault {
  HostFault fault;
  FaultWords words;
};

// clang-format off
constexpr std::array<WordsOfFault, 7> kWords = {{
  {HostFault::ReadOnlyFileSystem, {"read-only file system",
   "mount it read-write, or choose a file on a disk that can be written"}},
  {HostFault::NoSpace, {"the disk is full", "free some space on that disk"}},
  {HostFault::QuotaExceeded, {"your disk quota is used up",
   "remove some of your files on that disk, or ask for a larger quota"}},
  {HostFault::InputOutput, {"input/output error",
   "the disk or its connection failed: check it (dmesg), then try again"}},
  {HostFault::NameTooLong, {"name too long", "choose a shorter path"}},
  {HostFault::LinkLoop, {"too many levels of symbolic links",
   "a symbolic link on the way leads back to itself: mend or remove it"}},
  {HostFault::FileSizeLimit, {"the file-size limit (ulimit -f) was reached",
   "raise it (ulimit -f) and try again"}},
}};
// clang-format on

}  // namespace

std::optional<FaultWords> WordsForFault(int error_number, const FileCause& cause) {
  // A ReadOnlyFileSystem fault with kPathFileAccessError passes for a Delete, but gives nothing
  // for an operation that Changes does not list.
  if (!Explains(cause.fault, error_number, cause.operation)) return std::nullopt;
  for (const WordsOfFault& entry : kWords) {
    if (entry.fault == cause.fault) return entry.words;
  }
  // Reached only by a fault that Explains accepts and kWords has no row for: a new fault needs
  // both.
  return std::nullopt;
}

}  // namespace kelvor
