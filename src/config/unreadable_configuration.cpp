#include "config/unreadable_configuration.h"

#include <array>

#include "files/error_hints.h"

namespace kelvor {
namespace {

constexpr std::string_view kNameAFile = "name a configuration file";

// A file that is there but refused for reading: its permissions say no.
// clang-format off
constexpr std::array<FileHint, 1> kReadHints = {{
  {error::kPathFileAccessError, FileOperation::OpenForReading, HintedName::Any, "",
   "you may not read it: check its permissions and owner (ls -l), and those of its directories"},
}};
// clang-format on

// What the name leads to, where that, not the file's permissions, is why
// it cannot be read; "" otherwise.
std::string KindDetail(const TextFiles& files, std::string_view name) {
  switch (files.WhereNameLeads(name).kind) {
    case NameTarget::Kind::Directory:
      return "it is a directory, not a file: " + std::string(kNameAFile);
    case NameTarget::Kind::Other:
      return "it is a pipe, socket or device node, not a file: " + std::string(kNameAFile);
    default:
      return "";
  }
}

}  // namespace

std::string UnreadableConfigurationLine(const TextFiles& files, std::string_view name,
                                        const ProgramError& failure) {
  FileCause cause = failure.Cause();
  if (cause.detail.empty() && failure.Number() == error::kPathFileAccessError)
    cause.detail = KindDetail(files, name);
  return ErrorCauseLine(ProgramError(failure.Number(), failure.Where(), cause), kReadHints);
}

}  // namespace kelvor
