#include "conference/add_paths_hints.h"

#include <array>
#include <string>

#include "conference/conference_files.h"

namespace kelvor {
namespace {

// clang-format off
constexpr std::array<FileHint, 3> kAddPathsHints = {{
  {error::kFileNotFound, FileOperation::OpenForReading, HintedName::File, kCnamesLocationFile,
   "run \"kelvor INIT\" in this directory first"},
  {error::kInputPastEndOfFile, FileOperation::Read, HintedName::File, kCnamesLocationFile,
   "it holds no path; run \"kelvor INIT\" in this directory again"},
  // The one name key 3 opens without a name of its own is the path that
  // KELVOR.DAT holds.
  {error::kBadFileNameOrNumber, FileOperation::OpenForReading, HintedName::Empty, "",
   "KELVOR.DAT holds an empty path; run \"kelvor INIT\" and give the path of CNAMES"},
}};
// clang-format on

}  // namespace

std::span<const FileHint> AddPathsHints() {
  return kAddPathsHints;
}

}  // namespace kelvor
