/*
 * Finds the offset where new text joins an existing file and puts that offset to use.
 * FindAppendPoint reads the file's tail and so moves the file position, which is why both of its
 * callers seek again before going on. StartAppending then hands the offset to the record, while
 * CopyToAppendPoint passes the bytes before it to a callback. A failed DOS call ends the work at
 * once with an error.
 */
#include "files/append_point.h"

#include <algorithm>
#include <vector>

namespace kelvor {
std::size_t AppendPointOf(std::string_view bytes) {
  // The min keeps the unsigned subtraction from going below zero: 300 bytes give 172, 100 bytes
  // give 0. A Ctrl-Z before that offset counts as data.
  const std::size_t tail = bytes.size() - std::min<std::size_t>(bytes.size(), kAppendLookBack);
  const std::size_t found = bytes.find('\x1A', tail);
  return found == std::string_view::npos ? bytes.size() : found;
}

dos::DosError FindAppendPoint(dos::Dos& dos_, dos::Handle handle, std::uint32_t& start,
                              std::uint32_t& size) {
  if (const dos::DosError error = dos_.Size(handle, size); error != dos::DosError::None)
    return error;
  const std::uint32_t look_back = std::min(size, kAppendLookBack);
  start = size;
  if (look_back > 0) {
    char tail[kAppendLookBack];
    if (const dos::DosError error = dos_.Seek(handle, size - look_back);
        error != dos::DosError::None)
      return error;
    std::size_t got = 0;
    const dos::DosError error = dos_.Read(handle, tail, look_back, got);
    if (error != dos::DosError::None) return dos::DosError::ReadFault;
    const std::size_t found = AppendPointOf(std::string_view(tail, got));
    // AppendPointOf returns `got` when there is no mark, and `start` then stays at the size. In a
    // file of 1000 bytes, a mark at tail index 120 gives 1000 - 128 + 120 = 992.
    if (found < got) start = size - look_back + static_cast<std::uint32_t>(found);
  }
  return dos::DosError::None;
}

dos::DosError StartAppending(dos::Dos& dos_, TextFileRecord& record) {
  std::uint32_t start = 0;
  std::uint32_t size = 0;
  if (const dos::DosError error = FindAppendPoint(dos_, record.Handle(), start, size);
      error != dos::DosError::None)
    return error;
  if (const dos::DosError error = dos_.Seek(record.Handle(), start); error != dos::DosError::None)
    return error;
  // The record changes only after the seek has succeeded.
  record.StartWritingAt(start, size);
  return dos::DosError::None;
}

dos::DosError CopyToAppendPoint(dos::Dos& dos_, dos::Handle source,
                                const std::function<void(std::string_view)>& put) {
  std::uint32_t start = 0;
  std::uint32_t size = 0;
  if (const dos::DosError error = FindAppendPoint(dos_, source, start, size);
      error != dos::DosError::None)
    return error;
  if (const dos::DosError error = dos_.Seek(source, 0); error != dos::DosError::None) return error;
  std::vector<char> piece(64 * 1024);
  std::uint32_t copied = 0;
  while (copied < start) {
    std::size_t got = 0;
    // Keeps the last piece from reaching the mark: a start of 100000 is read as 65536 and then
    // 34464 bytes.
    const std::size_t wanted = std::min<std::size_t>(piece.size(), start - copied);
    if (dos_.Read(source, piece.data(), wanted, got) != dos::DosError::None)
      return dos::DosError::ReadFault;
    if (got == 0) break;  // it shrank meanwhile
    put(std::string_view(piece.data(), got));
    // Counts the bytes really read, so a short read just leads to another round.
    copied += static_cast<std::uint32_t>(got);
  }
  return dos::DosError::None;
}

}  // namespace kelvor
