#include "files/error_hints.h"

#include <array>
#include <string_view>

#include "platform/dos/host_names.h"

namespace kelvor {
namespace {

// Which files a hint is for.
enum class NameKind { Any, CnamesLocation, Empty, Device };

struct Hint {
  int error;
  FileOperation operation;  // None: any operation
  NameKind name;
  std::string_view text;
};

constexpr std::string_view kDevicesHint =
    "CON, NUL, AUX, PRN, LPT1-LPT3 and COM1-COM4 are DOS devices, not files: choose another name";
constexpr std::string_view kPathHint =
    "check the path, and the drive settings (KELVOR_DRIVE_<L>) that DOS paths go through";

// The first entry that fits the error, the operation and the file gives the
// hint.
// clang-format off
constexpr std::array<Hint, 14> kHints = {{
  {error::kFileNotFound, FileOperation::OpenForReading, NameKind::CnamesLocation,
   "run \"kelvor INIT\" in this directory first"},
  {error::kInputPastEndOfFile, FileOperation::Read, NameKind::CnamesLocation,
   "it holds no path; run \"kelvor INIT\" in this directory again"},
  {error::kBadFileNameOrNumber, FileOperation::OpenForReading, NameKind::Empty,
   "KELVOR.DAT holds an empty path; run \"kelvor INIT\" and give the path of CNAMES"},
  {error::kFileNotFound, FileOperation::Delete, NameKind::Device, kDevicesHint},
  {error::kDeviceIoError, FileOperation::None, NameKind::Any, kDevicesHint},
  {error::kFileNotFound, FileOperation::OpenForReading, NameKind::Any, kPathHint},
  {error::kPathNotFound, FileOperation::None, NameKind::Any, kPathHint},
  {error::kPathFileAccessError, FileOperation::ChangeDirectory, NameKind::Any,
   "you may not enter that directory"},
  {error::kPathFileAccessError, FileOperation::None, NameKind::Any,
   "check that it is no directory, not read-only, and that you may write in its directory"},
  {error::kDiskFull, FileOperation::None, NameKind::Any, "free some space on that disk"},
  {error::kPermissionDenied, FileOperation::None, NameKind::Any,
   "another program holds the file; close it there first"},
  {error::kBadFileName, FileOperation::None, NameKind::Any,
   "a file name may not hold \" * ? < > | or control characters"},
  {error::kTooManyFiles, FileOperation::None, NameKind::Any,
   "too many files are open, or the directory takes no further entry"},
  {error::kOverflow, FileOperation::Read, NameKind::Any,
   "the file holds a number outside -32768 to 32767"},
}};
// clang-format on

std::string_view Reason(int number) {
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

// The last part of a DOS or host name, in capitals.
std::string LastPartInCapitals(std::string_view name) {
  const std::size_t slash = name.find_last_of("\\/:");
  std::string last(slash == std::string_view::npos ? name : name.substr(slash + 1));
  for (char& c : last) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return last;
}

bool Fits(NameKind kind, const FileCause& cause) {
  switch (kind) {
    case NameKind::Any:
      return true;
    case NameKind::CnamesLocation:
      return LastPartInCapitals(cause.name) == "KELVOR.DAT";
    case NameKind::Empty:
      return cause.name.empty();
    case NameKind::Device:
      return cause.device;
  }
  return false;
}

}  // namespace

std::string ErrorCauseLine(const ProgramError& failure) {
  const FileCause& cause = failure.Cause();
  if (cause.operation == FileOperation::None) return "";
  std::string line = "kelvor: ";
  if (!cause.host_path.empty()) {
    line += cause.host_path;
  } else if (!cause.name.empty()) {
    // Spelt as the host spells names, as the host path beside it is.
    line += dos::HostFormOf(cause.name);
  } else {
    line += "(no name)";
  }
  line += ": ";
  line += Reason(failure.Number());
  line += " (";
  line += OperationName(cause.operation);
  line += ")";
  for (const Hint& hint : kHints) {
    if (hint.error != failure.Number()) continue;
    if (hint.operation != FileOperation::None && hint.operation != cause.operation) continue;
    if (!Fits(hint.name, cause)) continue;
    line += "; ";
    line += hint.text;
    break;
  }
  return line;
}

}  // namespace kelvor
