/*
 * Opens the file anew and gathers its size, its first end mark and any bare LF before that mark.
 * Chunks pass through a scan that writes straight into the result and ends the reading loop once a
 * mark is found.
 */
#include "files/read_end_facts.h"

#include <array>

#include "files/text_file_reading.h"

namespace kelvor {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

// Scans the bytes up to the first end mark for an LF without a CR before it.
class EndScan {
 public:
  explicit EndScan(ReadEnd& facts) : facts_(facts) {}
  bool Done() const { return facts_.end_mark >= 0; }
  void Take(const char* bytes, std::size_t count) {
    for (std::size_t at = 0; at < count && !Done(); ++at, ++offset_) {
      const auto byte = static_cast<unsigned char>(bytes[at]);
      if (byte == text_reading::kEndOfData) {
        facts_.end_mark = offset_;
      } else if (byte == '\n' && previous_ != '\r') {
        facts_.bare_line_feed = true;
      }
      previous_ = byte;
    }
  }

 private:
  ReadEnd& facts_;
  // Counts on across chunks: a mark at index 5 of the second 65536-byte chunk is noted as 65541.
  std::int64_t offset_ = 0;
  // Kept between chunks, so a CR ending one still pairs with an LF starting the next; -1 makes an
  // LF at offset 0 count as bare.
  int previous_ = -1;
};

}  // namespace

std::optional<ReadEnd> ExamineReadEnd(dos::Dos& dos, const std::string& host_path, bool counted) {
  if (host_path.empty()) return std::nullopt;
  dos::OpenedFile opened;
  if (dos.Open(host_path, dos::OpenIntent::ReadExisting, opened) != dos::DosError::None)
    return std::nullopt;
  ReadEnd facts;
  facts.counted = counted;
  bool read = dos.Size(opened.handle, facts.size) == dos::DosError::None;
  EndScan scan(facts);
  std::array<char, kChunkSize> chunk{};
  while (read && !scan.Done()) {
    std::size_t got = 0;
    read = dos.Read(opened.handle, chunk.data(), chunk.size(), got) == dos::DosError::None;
    if (got == 0) break;
    scan.Take(chunk.data(), got);
  }
  // Closed before the outcome is judged, so a failed size or read leaves no handle open.
  dos.Close(opened.handle);
  if (!read) return std::nullopt;
  return facts;
}

}  // namespace kelvor
