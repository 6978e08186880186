#include "files/error_hints.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "files/host_fault_words.h"
#include "files/name_parts.h"
#include "platform/capitals.h"
#include "platform/dos/host_names.h"

namespace kelvor {
namespace {

constexpr std::string_view kDevicesHint =
    "CON, NUL, AUX, PRN, LPT1-LPT3 and COM1-COM4 are DOS devices, not files: choose another name";
constexpr std::string_view kPathHint =
    "check the path, and the drive settings (KELVOR_DRIVE_<L>) that DOS paths go through";

bool EndMarkEndsTheData(const FileCause& cause) {
  return cause.read_end && EndMarkInside(*cause.read_end);
}

std::string EndMarkHint(const FileCause& cause) {
  return "the byte 1Ah at offset " + std::to_string(cause.read_end->end_mark) +
         " ends its data: readers take that byte as the end of the file";
}

bool TextWithLineFeedEnds(const FileCause& cause) {
  return cause.read_end && !cause.read_end->counted && cause.read_end->bare_line_feed;
}

// The first entry that fits the error, the operation and the file gives the
// hint.
// clang-format off
constexpr std::array<FileHint, 13> kHints = {{
  {error::kInputPastEndOfFile, FileOperation::Read, HintedName::Any, "", "", EndMarkEndsTheData,
   EndMarkHint},
  {error::kInputPastEndOfFile, FileOperation::Read, HintedName::Any, "",
   "it has LF line ends where CR LF line ends are needed (unix2dos converts them)",
   TextWithLineFeedEnds},
  {error::kFileNotFound, FileOperation::Delete, HintedName::Device, "", kDevicesHint},
  {error::kDeviceIoError, FileOperation::None, HintedName::Any, "", kDevicesHint},
  {error::kFileNotFound, FileOperation::OpenForReading, HintedName::Any, "", kPathHint},
  {error::kPathNotFound, FileOperation::None, HintedName::Any, "", kPathHint},
  {error::kPathFileAccessError, FileOperation::ChangeDirectory, HintedName::Any, "",
   "you may not enter that directory"},
  {error::kPathFileAccessError, FileOperation::None, HintedName::Any, "",
   "check that it is no directory, not read-only, and that you may write in its directory"},
  {error::kDiskFull, FileOperation::None, HintedName::Any, "", "free some space on that disk"},
  {error::kPermissionDenied, FileOperation::None, HintedName::Any, "",
   "another program holds the file; close it there first"},
  {error::kBadFileName, FileOperation::None, HintedName::Any, "",
   "a file name may not hold \" * ? < > | or control characters"},
  {error::kTooManyFiles, FileOperation::None, HintedName::Any, "",
   "too many files are open, or the directory takes no further entry"},
  {error::kOverflow, FileOperation::Read, HintedName::Any, "",
   "the file holds a number outside -32768 to 32767"},
}};
// clang-format on

std::string_view Reason(int number) {
  // These texts follow a file name and a colon, so they are worded to continue it. Other numbers
  // fall back to the general message: 54 gives "Bad file mode".
  switch (number) {
    case error::kFileNotFound:
      return "not found";
    case error::kPathNotFound:
      return "a directory on the way does not exist";
    case error::kPathFileAccessError:
      return "access refused";
    case error::kPermissionDenied:
      return "held by another program";
    case error::kDiskFull:
      return "the disk is full";
    case error::kInputPastEndOfFile:
      return "ends before what is read from it";
    case error::kBadFileName:
      return "not a valid file name";
    case error::kDeviceIoError:
      return "a device that takes no data";
    case error::kTooManyFiles:
      return "too many files";
    case error::kFileAlreadyOpen:
      return "already open";
    case error::kBadFileNameOrNumber:
      return "no file name";
    case error::kOverflow:
      return "a number out of range";
    default:
      return ErrorMessage(number);
  }
}

std::string_view OperationName(FileOperation operation) {
  // Without a default label, compilers can warn when a new FileOperation is not handled here.
  switch (operation) {
    case FileOperation::None:
      break;
    case FileOperation::OpenForReading:
      return "open for reading";
    case FileOperation::OpenForWriting:
      return "open for writing";
    case FileOperation::OpenForAppending:
      return "open for appending";
    case FileOperation::Read:
      return "read";
    case FileOperation::Write:
      return "write";
    case FileOperation::Close:
      return "close";
    case FileOperation::Delete:
      return "delete";
    case FileOperation::ChangeDirectory:
      return "change directory";
    case FileOperation::Position:
      return "set position";
  }
  return "";
}

// Whether the hint is for this failure: its error, its operation (None:
// any), what it looks at in the cause, and the file it names.
bool Fits(const FileHint& hint, const ProgramError& failure) {
  const FileCause& cause = failure.Cause();
  if (hint.error != kAnyError && hint.error != failure.Number()) return false;
  if (hint.operation != FileOperation::None && hint.operation != cause.operation) return false;
  if (hint.fits != nullptr && !hint.fits(cause)) return false;
  switch (hint.name) {
    case HintedName::Any:
      return true;
    case HintedName::File:
      return InCapitals(LastPartOfName(cause.name)) == hint.file;
    case HintedName::Empty:
      return cause.name.empty();
    case HintedName::Device:
      return cause.device;
  }
  return false;
}

// The first hint of `hints` that fits, of those given in place of the host's
// reason or of those given after it, or nothing.
const FileHint* FirstFitting(std::span<const FileHint> hints, const ProgramError& failure,
                             bool after_host_reason = false) {
  for (const FileHint& hint : hints) {
    if (hint.after_host_reason == after_host_reason && Fits(hint, failure)) return &hint;
  }
  return nullptr;
}

std::string TextOf(const FileHint& hint, const FileCause& cause) {
  return hint.text_for != nullptr ? hint.text_for(cause) : std::string(hint.text);
}

// The host path, or the name as the host spells names when it leads nowhere.
std::string NameShown(const FileCause& cause) {
  if (!cause.host_path.empty()) return cause.host_path;
  if (!cause.name.empty()) return dos::HostFormOf(cause.name);
  return "(no name)";
}

std::string ReasonShown(int number, const FileCause& cause) {
  if (cause.unset_drive != 0) return "drive " + std::string(1, cause.unset_drive) + ": is not set";
  return std::string(Reason(number));
}

// What to do: for a replacement that could not keep its owner, whom to run
// as; else the first hint that fits, of the operation's own first.
std::string HintShown(const ProgramError& failure, std::span<const FileHint> own_hints) {
  const FileCause& cause = failure.Cause();
  if (!cause.owner.empty()) {
    return "belongs to " + cause.owner + "; kelvor could not keep its owner; run kelvor as " +
           (cause.owner == "root" ? cause.owner : cause.owner + " or as root");
  }
  // What the sharing policy found (a link not followed, who holds a lock).
  if (!cause.detail.empty()) return cause.detail;
  const FileHint* hint = FirstFitting(own_hints, failure);
  if (hint == nullptr) hint = FirstFitting(kHints, failure);
  if (hint == nullptr) return "";
  return TextOf(*hint, cause);
}

// The host's reason's own hint, then an operation's word on where the name
// came from, if it has one.
std::string HostReasonHint(const FaultWords& fault, const ProgramError& failure,
                           std::span<const FileHint> own_hints) {
  std::string hint(fault.hint);
  if (const FileHint* source = FirstFitting(own_hints, failure, true))
    hint += "; " + TextOf(*source, failure.Cause());
  return hint;
}

}  // namespace

bool EndMarkInside(const ReadEnd& facts) {
  return facts.end_mark >= 0 && facts.end_mark + 1 < static_cast<std::int64_t>(facts.size);
}

std::string ErrorCauseLine(const ProgramError& failure, std::span<const FileHint> own_hints) {
  const FileCause& cause = failure.Cause();
  if (cause.operation == FileOperation::None) return "";
  const std::optional<FaultWords> fault = WordsForFault(failure.Number(), cause);
  std::string line = "kelvor: " + NameShown(cause) + ": ";
  line += fault ? std::string(fault->reason) : ReasonShown(failure.Number(), cause);
  line += " (" + std::string(OperationName(cause.operation)) + ")";
  // The host's reason is the one to act on, before any file's own hint.
  const std::string hint =
      fault ? HostReasonHint(*fault, failure, own_hints) : HintShown(failure, own_hints);
  if (!hint.empty()) line += "; " + hint;
  return line;
}

}  // namespace kelvor
