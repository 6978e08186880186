#include "conference/add_paths_hints.h"

#include <array>
#include <string>
#include <string_view>

#include "conference/conference_files.h"
#include "conference/directory_entry.h"

namespace kelvor {
namespace {

// A directory list comes from the board's software, not from kelvor.
constexpr std::string_view kMendTheList =
    "; restore the conference's directory list or make it again with the board's tools";

// The one file key 3 reads by byte counts is a directory list, of records.
bool RecordHoldsEndMark(const FileCause& cause) {
  return cause.read_end && cause.read_end->counted && EndMarkInside(*cause.read_end);
}

std::string EndMarkInRecordHint(const FileCause& cause) {
  const std::int64_t offset = cause.read_end->end_mark;
  return "record " + std::to_string(offset / kDirListRecordSize + 1) +
         " holds the byte 1Ah at offset " + std::to_string(offset) +
         ": readers take that byte as the end of the file" + std::string(kMendTheList);
}

bool NoWholeRecords(const FileCause& cause) {
  return cause.read_end && cause.read_end->counted &&
         cause.read_end->size % kDirListRecordSize != 0;
}

std::string RecordSizeHint(const FileCause& cause) {
  return std::to_string(cause.read_end->size) + " bytes: not a whole number of " +
         std::to_string(kDirListRecordSize) + "-byte records" + std::string(kMendTheList);
}

bool ReadFromTheLocationFile(const FileCause& cause) {
  return !cause.named_in.empty();
}

std::string LocationFileHint(const FileCause& cause) {
  return "the path comes from " + cause.named_in +
         ", which \"kelvor INIT\" run in that directory sets; DOS paths go through the drive "
         "settings (KELVOR_DRIVE_<L>)";
}

// A name too long or a link loop on the way: the host's reason says what
// is wrong, this where the path is mended.
std::string LocationFileSourceHint(const FileCause& cause) {
  return "the path comes from " + cause.named_in +
         ", which \"kelvor INIT\" run in that directory sets";
}

// CNAMES read whole, with CR LF line ends, and no 1Ah inside: its blocks
// do not fit.
bool CnamesCutShort(const FileCause& cause) {
  return !cause.named_in.empty() && cause.read_end && !cause.read_end->counted &&
         !cause.read_end->bare_line_feed && !EndMarkInside(*cause.read_end);
}

// clang-format off
constexpr std::array<FileHint, 9> kAddPathsHints = {{
  {error::kInputPastEndOfFile, FileOperation::Read, HintedName::Any, "",
   "each conference takes 33 items of CNAMES (a line with a comma outside double quotes counts "
   "as two), and its last conference is cut short", CnamesCutShort},
  {error::kFileNotFound, FileOperation::OpenForReading, HintedName::Any, "", "",
   ReadFromTheLocationFile, LocationFileHint},
  {error::kPathNotFound, FileOperation::OpenForReading, HintedName::Any, "", "",
   ReadFromTheLocationFile, LocationFileHint},
  {error::kFileNotFound, FileOperation::OpenForReading, HintedName::File, kCnamesLocationFile,
   "run \"kelvor INIT\" in this directory first"},
  {error::kInputPastEndOfFile, FileOperation::Read, HintedName::File, kCnamesLocationFile,
   "it holds no path; run \"kelvor INIT\" in this directory again"},
  // The one name key 3 opens without a name of its own is the path that
  // KELVOR.DAT holds.
  {error::kBadFileNameOrNumber, FileOperation::OpenForReading, HintedName::Empty, "",
   "KELVOR.DAT holds an empty path; run \"kelvor INIT\" and give the path of CNAMES"},
  {error::kInputPastEndOfFile, FileOperation::Read, HintedName::Any, "", "", RecordHoldsEndMark,
   EndMarkInRecordHint},
  {error::kInputPastEndOfFile, FileOperation::Read, HintedName::Any, "", "", NoWholeRecords,
   RecordSizeHint},
  {kAnyError, FileOperation::OpenForReading, HintedName::Any, "", "", ReadFromTheLocationFile,
   LocationFileSourceHint, true},
}};
// clang-format on

}  // namespace

std::span<const FileHint> AddPathsHints() {
  return kAddPathsHints;
}

}  // namespace kelvor
