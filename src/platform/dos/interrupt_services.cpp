#include "platform/dos/interrupt_services.h"

#include <algorithm>
#include <string>

#include "platform/dos/host_names.h"

namespace kelvor::dos {

namespace {

constexpr std::uint16_t kCurrentSegment = 0xFFFF;
constexpr std::uint16_t kInvalidMemoryBlock = 9;

// The parts of the 43-byte transfer area that find first and find next fill.
constexpr std::uint16_t kSearchMarker = 0;  // byte: the drive number, 1 = A
constexpr std::uint16_t kSearchNumber = 1;  // 32-bit: which listing this is
constexpr std::uint16_t kReservedByte = 20;
constexpr std::uint16_t kAttribute = 21;
constexpr std::uint16_t kTime = 22;
constexpr std::uint16_t kDate = 24;
constexpr std::uint16_t kSize = 26;
constexpr std::uint16_t kName = 30;
constexpr std::size_t kNameLength = 12;  // then a zero byte

// Listings kept for find next; older ones are forgotten.
constexpr std::size_t kKeptSearches = 8;

constexpr std::size_t kPatternLimit = 255;
constexpr std::size_t kPathLimit = 260;      // a DOS path with its zero byte: 261
constexpr std::size_t kDirectoryLimit = 63;  // the 64-byte buffer with its zero

std::uint8_t High(std::uint16_t word) {
  return static_cast<std::uint8_t>(word >> 8);
}
std::uint8_t Low(std::uint16_t word) {
  return static_cast<std::uint8_t>(word & 0xFF);
}

void Succeed(DosRegistersEx& registers) {
  registers.flags = static_cast<std::uint16_t>(registers.flags & ~kCarryFlag);
}

void Fail(DosRegistersEx& registers, std::uint16_t code) {
  registers.ax = code;
  registers.flags = static_cast<std::uint16_t>(registers.flags | kCarryFlag);
}

// Find first reports only the codes DOS gives there.
std::uint16_t FindFailureCode(DosError error) {
  switch (error) {
    case DosError::NoMoreFiles:
      return CodeOf(DosError::NoMoreFiles);
    case DosError::FileNotFound:
      return CodeOf(DosError::FileNotFound);
    default:
      return CodeOf(DosError::PathNotFound);
  }
}

DosRegistersEx Extend(const DosRegisters& in, std::uint16_t segment) {
  DosRegistersEx ex;
  ex.ax = in.ax, ex.bx = in.bx, ex.cx = in.cx, ex.dx = in.dx;
  ex.bp = in.bp, ex.si = in.si, ex.di = in.di, ex.flags = in.flags;
  ex.ds = segment, ex.es = segment;
  return ex;
}

void Narrow(const DosRegistersEx& ex, DosRegisters& out) {
  out.ax = ex.ax, out.bx = ex.bx, out.cx = ex.cx, out.dx = ex.dx;
  out.bp = ex.bp, out.si = ex.si, out.di = ex.di, out.flags = ex.flags;
}

}  // namespace

DosInterrupts::DosInterrupts(Dos& dos)
    : dos_(dos), segment_(std::make_unique<std::array<std::uint8_t, kSegmentSize>>()) {}

void DosInterrupts::CallInterrupt(std::uint16_t number, const DosRegisters& in, DosRegisters& out) {
  // The plain call runs with the program's data segment in ds and es.
  DosRegistersEx registers;
  CallInterruptEx(number, Extend(in, kDataSegment), registers);
  Narrow(registers, out);
}

void DosInterrupts::CallInterruptEx(std::uint16_t number, const DosRegistersEx& in,
                                    DosRegistersEx& out) {
  DosRegistersEx registers = in;
  if (registers.ds == kCurrentSegment) registers.ds = kDataSegment;
  if (registers.es == kCurrentSegment) registers.es = kDataSegment;
  if (number == kDosInterrupt) {
    Dispatch(registers);
  } else {
    Fail(registers, CodeOf(DosError::InvalidFunction));
  }
  out = registers;
}

void DosInterrupts::Dispatch(DosRegistersEx& r) {
  switch (High(r.ax)) {
    case 0x19:
      r.ax = static_cast<std::uint16_t>(0x1900 | dos_.CurrentDrive());
      Succeed(r);
      return;
    case 0x47:
      GetCurrentDirectory(r);
      return;
    case 0x0E:
      dos_.SelectDrive(Low(r.dx));  // an invalid drive leaves the current one
      r.ax = static_cast<std::uint16_t>(0x0E00 | std::min(dos_.LastDriveCount(), 255));
      Succeed(r);
      return;
    case 0x44: {
      if (Low(r.ax) != 0x0E) return Fail(r, CodeOf(DosError::InvalidFunction));
      const int drive = Low(r.bx) == 0 ? dos_.CurrentDrive() : Low(r.bx) - 1;
      if (!dos_.DriveValid(drive)) return Fail(r, CodeOf(DosError::InvalidDrive));
      r.ax = 0;  // one letter per drive here
      Succeed(r);
      return;
    }
    case 0x1A:
      if (r.ds != kDataSegment) return Fail(r, kInvalidMemoryBlock);
      transfer_area_ = r.dx;
      Succeed(r);
      return;
    case 0x4E:
      FindFirst(r);
      return;
    case 0x4F:
      FindNext(r);
      return;
    case 0x71:
      if (Low(r.ax) != 0x60 || Low(r.cx) != 0x02) return Fail(r, CodeOf(DosError::InvalidFunction));
      GetLongPathName(r);
      return;
    default:
      Fail(r, CodeOf(DosError::InvalidFunction));
  }
}

void DosInterrupts::GetCurrentDirectory(DosRegistersEx& r) {
  if (r.ds != kDataSegment) return Fail(r, kInvalidMemoryBlock);
  const int drive = Low(r.dx) == 0 ? dos_.CurrentDrive() : Low(r.dx) - 1;
  if (!dos_.DriveValid(drive)) return Fail(r, CodeOf(DosError::InvalidDrive));
  // DOS keeps a current directory within its 64-byte buffer; a longer host
  // path is cut rather than written past the buffer.
  const std::string directory = dos_.CurrentDirectory(drive);
  const std::size_t length = std::min(directory.size(), kDirectoryLimit);
  for (std::size_t i = 0; i < length; ++i) {
    Byte(static_cast<std::uint16_t>(r.si + i)) = static_cast<std::uint8_t>(directory[i]);
  }
  Byte(static_cast<std::uint16_t>(r.si + length)) = 0;
  r.ax = 0x0100;
  Succeed(r);
}

void DosInterrupts::FindFirst(DosRegistersEx& r) {
  if (r.ds != kDataSegment) return Fail(r, kInvalidMemoryBlock);
  std::string pattern;
  for (std::size_t i = 0; i < kPatternLimit; ++i) {
    const std::uint8_t byte = Byte(static_cast<std::uint16_t>(r.dx + i));
    if (byte == 0) break;
    pattern.push_back(static_cast<char>(byte));
  }

  // A find first writes over the search state of its transfer area: the
  // search that area held can no longer be continued.
  std::erase_if(searches_,
                [&](const auto& kept) { return kept.second.transfer_area == transfer_area_; });
  Search search;
  // The record tells each entry's name and attributes; its size and time
  // stamps stay 0 and a read-only file shows as archived only. Nothing the
  // program reads needs more, and more would ask the host once for every
  // entry found.
  const DosError error =
      dos_.FindFirstEntry(pattern, Low(r.cx), search.cursor, FindDetail::NameAndKind);
  if (error != DosError::None) return Fail(r, FindFailureCode(error));
  search.transfer_area = transfer_area_;
  while (searches_.size() >= kKeptSearches) searches_.erase(searches_.begin());
  const std::uint32_t number = next_search_number_++;
  Search& kept = searches_[number] = std::move(search);
  if (!Deliver(number, kept)) return Fail(r, CodeOf(DosError::NoMoreFiles));
  r.ax = 0;
  Succeed(r);
}

void DosInterrupts::FindNext(DosRegistersEx& r) {
  std::uint32_t number = 0;
  for (std::uint16_t i = 0; i < 4; ++i) {
    number |= static_cast<std::uint32_t>(
                  Byte(static_cast<std::uint16_t>(transfer_area_ + kSearchNumber + i)))
              << (8 * i);
  }
  const auto found = searches_.find(number);
  if (found == searches_.end() || !Deliver(number, found->second)) {
    return Fail(r, CodeOf(DosError::NoMoreFiles));
  }
  r.ax = 0;
  Succeed(r);
}

bool DosInterrupts::Deliver(std::uint32_t search_number, Search& search) {
  DirectoryEntry entry;
  if (!dos_.FindNextEntry(search.cursor, entry)) {
    searches_.erase(search_number);
    return false;
  }
  const std::uint16_t base = transfer_area_;
  auto at = [base](std::uint16_t offset) { return static_cast<std::uint16_t>(base + offset); };

  Byte(at(kSearchMarker)) = static_cast<std::uint8_t>(dos_.CurrentDrive() + 1);
  for (std::uint16_t i = 0; i < 4; ++i) {
    Byte(at(static_cast<std::uint16_t>(kSearchNumber + i))) =
        static_cast<std::uint8_t>(search_number >> (8 * i));
  }
  Byte(at(kReservedByte)) = 0;
  Byte(at(kAttribute)) = entry.attributes;
  PutWord(at(kTime), entry.time);
  PutWord(at(kDate), entry.date);
  PutWord(at(kSize), static_cast<std::uint16_t>(entry.size & 0xFFFF));
  PutWord(at(static_cast<std::uint16_t>(kSize + 2)), static_cast<std::uint16_t>(entry.size >> 16));
  // The name and its zero byte; what follows in the field stays as it was.
  const std::size_t length = std::min(entry.short_name.size(), kNameLength);
  for (std::size_t i = 0; i < length; ++i) {
    Byte(at(static_cast<std::uint16_t>(kName + i))) =
        static_cast<std::uint8_t>(entry.short_name[i]);
  }
  Byte(at(static_cast<std::uint16_t>(kName + length))) = 0;
  return true;
}

void DosInterrupts::GetLongPathName(DosRegistersEx& r) {
  if (r.ds != kDataSegment || r.es != kDataSegment) return Fail(r, kInvalidMemoryBlock);
  std::string name;
  for (std::size_t i = 0;; ++i) {
    if (i > kPathLimit) return Fail(r, CodeOf(DosError::PathNotFound));
    const std::uint8_t byte = Byte(static_cast<std::uint16_t>(r.si + i));
    if (byte == 0) break;
    name.push_back(static_cast<char>(byte));
  }

  const ResolvedName resolved = dos_.Resolve(name);
  if (resolved.error != DosError::None || resolved.drive < 0 || IsDevice(resolved.kind)) {
    return Fail(r, CodeOf(DosError::PathNotFound));
  }
  if (resolved.kind == EntryKind::Missing) return Fail(r, CodeOf(DosError::FileNotFound));
  std::string long_path{static_cast<char>('A' + resolved.drive), ':'};
  for (std::size_t i = 0; i < resolved.parts.size(); ++i) {
    long_path += '\\';
    long_path += DosFormOf(resolved.parts[i]);
  }
  if (resolved.parts.empty()) long_path += '\\';
  if (long_path.size() >= kLongPathBufferSize) return Fail(r, CodeOf(DosError::PathNotFound));

  for (std::size_t i = 0; i < long_path.size(); ++i) {
    Byte(static_cast<std::uint16_t>(r.di + i)) = static_cast<std::uint8_t>(long_path[i]);
  }
  Byte(static_cast<std::uint16_t>(r.di + long_path.size())) = 0;
  Succeed(r);
}

void DosInterrupts::PutWord(std::uint16_t offset, std::uint16_t value) {
  Byte(offset) = Low(value);
  Byte(static_cast<std::uint16_t>(offset + 1)) = High(value);
}

}  // namespace kelvor::dos
