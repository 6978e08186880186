// One open text file: its DOS handle, its 512-byte buffer and the state the
// reading and writing rules keep. Reading refills the buffer a whole buffer
// at a time; writing collects a whole buffer before it goes to the disk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/text_file_reading.h"
#include "files/text_files.h"
#include "platform/dos/dos.h"

namespace kelvor {

inline constexpr std::size_t kFileBufferSize = 512;

class TextFileRecord {
 public:
  TextFileRecord(dos::Dos& dos, const dos::OpenedFile& opened, FileMode mode);

  FileMode Mode() const { return mode_; }
  const std::string& FullName() const { return full_name_; }
  const std::string& HostPath() const { return host_path_; }
  // Whether this is the file of that full name or host path: an alias in a
  // full name moves when names come and go in its directory.
  bool IsFile(const std::string& full_name, const std::string& host_path) const {
    return !device_ &&
           (full_name_ == full_name || (!host_path_.empty() && host_path_ == host_path));
  }
  dos::Handle Handle() const { return handle_; }
  bool IsDevice() const { return device_; }
  bool IsReplacement() const { return replacement_; }
  void MarkReplacement() { replacement_ = true; }
  // ForOutput: the file is emptied when the first write reaches the disk.
  void EmptyAtFirstFlush() { empty_at_first_flush_ = true; }
  // ForAppend: writing starts at `offset`; what lies after it (behind a
  // Ctrl-Z) goes when the first data reaches the disk.
  void StartWritingAt(std::uint32_t offset, std::uint32_t size);

  // --- Reading (a text_reading::ByteSource) ----------------------------------
  int Peek() {
    if (next_ < count_) {
      const auto c = static_cast<unsigned char>(buffer_[next_]);
      if (c != text_reading::kEndOfData) return c;
      at_end_ = true;
      return -1;
    }
    return at_end_ ? -1 : Refill();
  }
  void Take() { ++next_; }
  std::string_view Run() const { return {buffer_.data() + next_, count_ - next_}; }
  void Consume(std::size_t count) { next_ += count; }
  // Every byte from the next one to the end of the file as it is (a Ctrl-Z
  // and what follows it included), in one piece; the file is then at its
  // end.
  std::string TakeRest();
  // The same for at most `most` bytes: fewer only where the file ends.
  std::string TakeUpTo(std::size_t most);

  // --- Writing ----------------------------------------------------------------
  void Put(std::string_view bytes);
  // Writes out what the buffer holds (and empties a ForOutput file the first
  // time). Raises the error of a failed write; after "Disk full" the caller
  // closes the file.
  void Flush();

  // Writes out pending output, then moves to a 0-based offset with the
  // buffer empty and the at-end flag cleared.
  void MoveTo(std::uint32_t offset);

 private:
  int Refill();
  [[noreturn]] void Fail(dos::DosError error);

  dos::Dos& dos_;
  dos::Handle handle_;
  std::string full_name_;
  std::string host_path_;
  FileMode mode_;
  bool device_;
  bool replacement_ = false;
  bool empty_at_first_flush_ = false;
  bool cut_pending_ = false;
  std::uint32_t cut_at_ = 0;
  bool at_end_ = false;
  std::size_t count_ = 0;  // bytes in the buffer
  std::size_t next_ = 0;   // the next byte to read
  std::array<char, kFileBufferSize> buffer_{};
};

static_assert(text_reading::ByteSource<TextFileRecord>);

}  // namespace kelvor
