#include "chooser/scan_directory.h"

#include <algorithm>

#include "chooser/data_segment_layout.h"
#include "chooser/dos_services.h"

namespace kelvor {

namespace {

constexpr std::uint16_t kSearchAttributes = 0x0010;  // normal files and subdirectories

// A successful find leaves the low four bits of ax clear; the end-of-list
// code 12h and the errors 2 and 3 do not.
bool FoundEntry(std::uint16_t ax) {
  return (ax & 0x000F) == 0;
}

std::uint16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::string_view TrimTrailingSpaces(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

class Scan {
 public:
  Scan(dos::InterruptService& interrupts, ScanEntry& table, short& count)
      : record_(interrupts.SegmentBytes().subspan(kFindRecordOffset, FindRecord::kSize)),
        table_(table),
        count_(count) {}

  // False when the table is full: the rest of the directory is not read.
  bool ProcessEntry() {
    const auto name_bytes = record_.subspan(FindRecord::kName, FindRecord::kNameSize);
    const auto end = std::find(name_bytes.begin(), name_bytes.end(), std::uint8_t{0});
    const std::string_view full =
        TrimTrailingSpaces({reinterpret_cast<const char*>(name_bytes.data()),
                            static_cast<std::size_t>(end - name_bytes.begin())});

    // "." and ".." (and any other name with a leading point) are skipped
    // without clearing the record.
    if (!full.empty() && full.front() == '.') return true;

    std::string_view name;
    std::string_view extension;
    short kind = kFileKind;
    // Exactly the directory attribute: any other bit makes it a file.
    if (WordAt(record_, FindRecord::kAttributeWord) == 0x1000) {
      // The whole short name: a directory with an extension can be entered.
      name = TrimTrailingSpaces(full.substr(0, kDirectoryNameLength));
      kind = kDirectoryKind;
    } else if (const auto point = full.find('.'); point != std::string_view::npos) {
      name = full.substr(0, point);
      extension = TrimTrailingSpaces(full.substr(point + 1, 3));
    } else {
      name = TrimTrailingSpaces(full.substr(0, 8));
    }

    table_.names[count_].assign(name);
    table_.extensions[count_].assign(extension);
    table_.kinds[count_] = kind;
    ++count_;

    for (std::size_t offset : {FindRecord::kAttributeWord, FindRecord::kTime, FindRecord::kDate,
                               FindRecord::kSizeLow, FindRecord::kSizeHigh}) {
      record_[offset] = 0;
      record_[offset + 1] = 0;
    }
    std::fill(name_bytes.begin(), name_bytes.end(), std::uint8_t{' '});
    return count_ < kScanSlots;
  }

  std::span<std::uint8_t> Record() { return record_; }

 private:
  std::span<std::uint8_t> record_;
  ScanEntry& table_;
  short& count_;
};

}  // namespace

void ScanDirectory(dos::InterruptService& interrupts, ScanEntry& table, short& count,
                   std::string_view pattern, short& flag, bool* cut) {
  count = 0;
  if (cut != nullptr) *cut = false;
  Scan scan(interrupts, table, count);
  auto record = scan.Record();
  std::fill(record.begin(), record.end(), std::uint8_t{0});

  dos::DosRegisters set_area;
  set_area.ax = 0x1A00;
  set_area.dx = kFindRecordOffset;
  interrupts.CallInterrupt(kDosInterrupt, set_area, set_area);

  // The pattern followed by a zero byte, cut to its region if need be.
  auto pattern_bytes = interrupts.SegmentBytes().subspan(kPatternOffset, kPatternCapacity);
  const std::size_t length = std::min<std::size_t>(pattern.size(), kPatternCapacity - 1);
  std::copy_n(pattern.begin(), length, pattern_bytes.begin());
  pattern_bytes[length] = 0;

  dos::DosRegistersEx first;
  first.ax = 0x4E00;
  first.cx = kSearchAttributes;
  first.dx = kPatternOffset;
  first.ds = interrupts.DataSegment();
  interrupts.CallInterruptEx(kDosInterrupt, first, first);
  if ((first.flags & dos::kCarryFlag) != 0) {
    flag = -1;
    return;
  }
  flag = 0;
  auto find_next = [&] {
    dos::DosRegisters next;
    next.ax = 0x4F00;
    next.dx = kPatternOffset;
    interrupts.CallInterrupt(kDosInterrupt, next, next);
    return FoundEntry(next.ax);
  };
  if (!FoundEntry(first.ax)) return;
  bool room = scan.ProcessEntry();
  while (room && find_next()) room = scan.ProcessEntry();
  // A full table: one more find tells whether anything was left out.
  if (!room && cut != nullptr) *cut = find_next();
}

}  // namespace kelvor
