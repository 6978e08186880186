// The text files' part in sharing a file with other users and other kelvor
// processes: the file's stamp, the mark that tells other processes the
// file is in use (the locked open is beside the other opens), and the words
// a refusal of the sharing policy gives the error's cause.
#include "files/file_sharing.h"
#include "files/text_files.h"
#include "files/text_files_steps.h"

namespace kelvor {

bool TextFiles::StampOf(std::string_view name, FileStamp& out) const {
  return sharing_->FileStampOf(name, out) == dos::DosError::None;
}

bool TextFiles::StampOfLocked(int locked, FileStamp& out) const {
  if (locked < text_files_steps::kFirstFileNumber || locked > text_files_steps::kLastFileNumber)
    return false;
  const auto& record = files_[static_cast<std::size_t>(locked)];
  return record && sharing_->FileStampOf(record->resolved, out) == dos::DosError::None;
}

int TextFiles::MarkInUse(std::string_view name, int& other) {
  return sharing_->MarkInUse(name, other);
}

int TextFiles::MarkInUse(std::string_view name, OtherKelvor& other) {
  return sharing_->MarkInUse(name, other);
}

void TextFiles::RaiseRefused(dos::DosError error, FileCause cause) const {
  cause.detail = sharing_->RefusalDetail(error);
  if (error == dos::DosError::OwnerNotKept && sharing_->LastNotKept() == NotKept::Owner)
    cause.owner = sharing_->OwnerNameOf(cause.host_path);
  throw ProgramError(dos::ErrorNumberOf(error), std::source_location::current(), std::move(cause));
}

void TextFiles::ReleaseInUse(int mark) {
  sharing_->ReleaseInUse(mark);
}

}  // namespace kelvor
