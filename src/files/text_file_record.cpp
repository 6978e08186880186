/*
 * Moves bytes between a DOS handle and one buffer that serves both directions. When reading, the
 * bytes from next_ up to count_ are still unread; when writing, the first count_ bytes wait for
 * the disk. Truncations asked for at opening are only noted, and Flush carries them out. The
 * at-end flag stays set until MoveTo clears it, and failed DOS calls are raised as errors.
 */
#include "files/text_file_record.h"

#include <algorithm>

#include "console/error.h"

namespace kelvor {

TextFileRecord::TextFileRecord(dos::Dos& dos, const dos::OpenedFile& opened, FileMode mode)
    : dos_(dos),
      handle_(opened.handle),
      full_name_(opened.full_name),
      host_path_(opened.host_path),
      mode_(mode),
      device_(dos::IsDevice(opened.kind)) {}

// Only notes the cut and does not move the handle. Offset 100 in a 128-byte file leaves a cut at
// 100 pending; an offset equal to the size leaves none.
void TextFileRecord::StartWritingAt(std::uint32_t offset, std::uint32_t size) {
  cut_pending_ = offset < size;
  cut_at_ = offset;
}

void TextFileRecord::Fail(dos::DosError error) {
  RaiseError(dos::ErrorNumberOf(error));
}

int TextFileRecord::Refill() {
  next_ = 0;
  count_ = 0;
  std::size_t got = 0;
  const dos::DosError error = dos_.Read(handle_, buffer_.data(), buffer_.size(), got);
  if (error != dos::DosError::None)
    Fail(error == dos::DosError::DeviceFault ? error : dos::DosError::ReadFault);
  count_ = got;
  if (got == 0) {
    at_end_ = true;
    return -1;
  }
  // Cannot come back here, as at least one byte is buffered; a Ctrl-Z in front still gives -1.
  return Peek();
}

std::string TextFileRecord::TakeRest() {
  std::string rest(buffer_.data() + next_, count_ - next_);
  next_ = 0;
  count_ = 0;
  at_end_ = true;
  std::uint32_t size = 0;
  if (const dos::DosError error = dos_.Size(handle_, size); error != dos::DosError::None)
    Fail(error);
  // The size is a guess only (the file may grow meanwhile): reading goes on
  // until the host gives nothing, into a small piece past the guess, so
  // that the whole is held once and not twice.
  std::size_t wanted = std::max<std::size_t>(size, kFileBufferSize);
  rest.reserve(rest.size() + wanted + kFileBufferSize);
  for (;;) {
    const std::size_t have = rest.size();
    rest.resize(have + wanted);
    std::size_t got = 0;
    const dos::DosError error = dos_.Read(handle_, rest.data() + have, wanted, got);
    rest.resize(have + got);
    if (error != dos::DosError::None)
      Fail(error == dos::DosError::DeviceFault ? error : dos::DosError::ReadFault);
    if (got == 0) return rest;
    wanted = kFileBufferSize;
  }
}

std::string TextFileRecord::TakeUpTo(std::size_t most) {
  const std::size_t buffered = std::min(count_ - next_, most);
  std::string bytes(buffer_.data() + next_, buffered);
  next_ += buffered;
  // The buffer is used up by now, so the rest goes straight into the string: with 300 bytes
  // buffered and 1000 wanted, 700 are asked of the file.
  while (bytes.size() < most) {
    const std::size_t have = bytes.size();
    bytes.resize(most);
    std::size_t got = 0;
    const dos::DosError error = dos_.Read(handle_, bytes.data() + have, most - have, got);
    bytes.resize(have + got);
    if (error != dos::DosError::None)
      Fail(error == dos::DosError::DeviceFault ? error : dos::DosError::ReadFault);
    if (got == 0) {
      at_end_ = true;
      break;
    }
  }
  return bytes;
}

void TextFileRecord::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    // Without this a full buffer would leave no room and the loop would never end.
    if (count_ == buffer_.size()) Flush();
    const std::size_t room = std::min(buffer_.size() - count_, bytes.size());
    std::copy_n(bytes.data(), room, buffer_.data() + count_);
    count_ += room;
    bytes.remove_prefix(room);
  }
  if (count_ == buffer_.size()) Flush();
}

void TextFileRecord::Flush() {
  const std::size_t pending = count_;
  // Cleared before the disk is touched, so a later Flush does not write the same bytes again after
  // a failure.
  count_ = 0;
  next_ = 0;
  // Comes before the test for pending bytes, so a file that gets no output is emptied too; the cut
  // below waits for data.
  if (empty_at_first_flush_) {
    empty_at_first_flush_ = false;
    if (const dos::DosError error = dos_.Truncate(handle_, 0); error != dos::DosError::None)
      Fail(error);
    if (const dos::DosError error = dos_.Seek(handle_, 0); error != dos::DosError::None)
      Fail(error);
  }
  if (pending == 0) return;
  if (cut_pending_) {
    cut_pending_ = false;
    if (const dos::DosError error = dos_.Truncate(handle_, cut_at_); error != dos::DosError::None)
      Fail(error);
  }
  std::size_t written = 0;
  const dos::DosError error = dos_.Write(handle_, buffer_.data(), pending, written);
  if (error != dos::DosError::None) Fail(error);
}

void TextFileRecord::MoveTo(std::uint32_t offset) {
  // In input mode count_ covers bytes that were read, and Flush would write them back into the
  // file.
  if (mode_ != FileMode::ForInput) Flush();
  count_ = 0;
  next_ = 0;
  at_end_ = false;
  // A move is no write: what lies behind an append's Ctrl-Z stays until
  // data is written.
  if (const dos::DosError error = dos_.Seek(handle_, offset); error != dos::DosError::None)
    Fail(error);
}

}  // namespace kelvor
