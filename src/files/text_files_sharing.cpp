// The text files' part in sharing a file with another kelvor process: the
// file's stamp and the mark that tells other processes the file is in use
// (the locked open is beside the other opens).
#include "files/text_files.h"
#include "files/text_files_steps.h"
#include "platform/dos/dos.h"

namespace kelvor {

bool TextFiles::StampOf(std::string_view name, dos::FileStamp& out) const {
  return dos_.FileStampOf(name, out) == dos::DosError::None;
}

bool TextFiles::StampOfLocked(int locked, dos::FileStamp& out) const {
  if (locked < text_files_steps::kFirstFileNumber || locked > text_files_steps::kLastFileNumber)
    return false;
  const auto& record = files_[static_cast<std::size_t>(locked)];
  return record && dos_.FileStampOf(record->resolved, out) == dos::DosError::None;
}

int TextFiles::MarkInUse(std::string_view name, int& other) {
  return dos_.MarkInUse(name, other);
}

void TextFiles::ReleaseInUse(int mark) {
  dos_.ReleaseInUse(mark);
}

}  // namespace kelvor
