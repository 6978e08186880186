// The text files' part in sharing a file with another kelvor process: the
// file's stamp and the mark that tells other processes the file is in use
// (the locked open is beside the other opens).
#include "files/file_sharing.h"
#include "files/text_files.h"

namespace kelvor {

bool TextFiles::StampOf(std::string_view name, FileStamp& out) const {
  return sharing_->FileStampOf(name, out) == dos::DosError::None;
}

int TextFiles::MarkInUse(std::string_view name, int& other) {
  return sharing_->MarkInUse(name, other);
}

void TextFiles::ReleaseInUse(int mark) {
  sharing_->ReleaseInUse(mark);
}

}  // namespace kelvor
