/*
 * Puts the chooser's questions about drives and paths to DOS: each call fills a register record,
 * raises the interrupt and reads the answer from the same record. Path services work on fixed
 * regions of the data segment, so their text is copied into a string before returning. Drive
 * letters are passed as numbers whose base depends on the service.
 */
#include "chooser/dos_services.h"

#include <algorithm>

#include "chooser/data_segment_layout.h"

namespace kelvor {

namespace {

std::uint16_t LowByte(std::uint16_t word) {
  return static_cast<std::uint16_t>(word & 0x00FF);
}

// The drive number of a letter: 0 = A when `base` is 65, 1 = A when it is 64.
std::uint16_t DriveNumber(std::string_view letter, int base) {
  // C is 67, so base 65 gives 2 and base 64 gives 3.
  const int code = letter.empty() ? 0 : static_cast<unsigned char>(letter.front());
  return static_cast<std::uint16_t>(code - base);
}

}  // namespace

std::string CurrentDriveLetter(dos::InterruptService& interrupts) {
  dos::DosRegisters registers;
  registers.ax = 0x1900;
  interrupts.CallInterrupt(kDosInterrupt, registers, registers);
  return std::string(1, static_cast<char>(LowByte(registers.ax) + 65));
}

std::string CurrentDirectory(dos::InterruptService& interrupts) {
  const std::string letter = CurrentDriveLetter(interrupts);
  auto segment = interrupts.SegmentBytes();
  auto buffer = segment.subspan(kDirectoryBufferOffset, kDirectoryBufferSize);
  // The carry flag is not tested after this call, so a refused call that writes nothing yields an
  // empty string.
  std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});

  dos::DosRegistersEx registers;
  registers.ax = 0x4700;
  registers.dx = DriveNumber(letter, 64);
  registers.si = kDirectoryBufferOffset;
  // DOS takes the buffer address as ds:si, which is why the register record with segments is used.
  registers.ds = interrupts.DataSegment();
  interrupts.CallInterruptEx(kDosInterrupt, registers, registers);

  // Read no further than the buffer, zero byte or not.
  const auto end = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
  return std::string(buffer.begin(), end);
}

std::string CurrentPath(dos::InterruptService& interrupts) {
  std::string path = CurrentDriveLetter(interrupts);
  path += ":\\";
  path += CurrentDirectory(interrupts);
  return path;
}

void SelectDrive(dos::InterruptService& interrupts, std::string_view letter) {
  dos::DosRegisters registers;
  registers.ax = 0x0E00;
  registers.dx = DriveNumber(letter, 65);
  interrupts.CallInterrupt(kDosInterrupt, registers, registers);
}

void ChangeDriveAndDirectory(Program& program, std::string_view path) {
  // Changing directory on another drive does not make that drive current in DOS, so the drive is
  // selected separately.
  SelectDrive(program.interrupts, path.substr(0, 1));
  program.files.ChangeDirectory(path);
}

short ProbeDrive(dos::InterruptService& interrupts, std::string_view letter) {
  dos::DosRegisters registers;
  registers.ax = 0x440E;
  registers.bx = DriveNumber(letter, 64);
  interrupts.CallInterrupt(kDosInterrupt, registers, registers);
  if ((registers.flags & dos::kCarryFlag) != 0) return -1;
  return static_cast<short>(LowByte(registers.ax));
}

short CountDrives(dos::InterruptService& interrupts) {
  dos::DosRegisters registers;
  // Selecting the drive that is already current changes nothing, but the service answers with its
  // count of drive letters in al.
  registers.ax = 0x0E00;
  registers.dx = DriveNumber(CurrentDriveLetter(interrupts), 65);
  interrupts.CallInterrupt(kDosInterrupt, registers, registers);

  // The letter the service's count reaches last is never probed; there are
  // no drive letters past Z.
  const int limit = std::min(static_cast<int>(LowByte(registers.ax)) - 1, 26);
  // Probing stops at the first refused letter, and later ones are not offered. If al is 5, A to D
  // are probed; a refusal of C at i = 3 returns 2.
  for (int i = 1; i <= limit; ++i) {
    const std::string letter(1, static_cast<char>(i + 64));
    if (ProbeDrive(interrupts, letter) == -1) return static_cast<short>(i - 1);
  }
  // An al of 0 makes the limit -1, which is returned as 0.
  return static_cast<short>(std::max(limit, 0));
}

std::string LongPathName(dos::InterruptService& interrupts, std::string_view name) {
  auto segment = interrupts.SegmentBytes();
  auto source = segment.subspan(kShortPathOffset, kShortPathCapacity);
  // One byte is kept for the terminating zero, so a name may have at most 255 characters; a longer
  // one gives an empty result.
  if (name.size() >= source.size()) return {};
  std::copy(name.begin(), name.end(), source.begin());
  source[name.size()] = 0;
  auto buffer = segment.subspan(kLongPathOffset, dos::kLongPathBufferSize);
  // Text from an earlier call must not be read as this call's answer.
  buffer[0] = 0;

  dos::DosRegistersEx registers;
  registers.ax = 0x7160;
  registers.cx = 0x0002;  // subfunction 02h: get long path name
  registers.si = kShortPathOffset;
  registers.di = kLongPathOffset;
  registers.ds = interrupts.DataSegment();
  registers.es = interrupts.DataSegment();
  interrupts.CallInterruptEx(kDosInterrupt, registers, registers);
  if ((registers.flags & dos::kCarryFlag) != 0) return {};
  const auto end = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
  return std::string(buffer.begin(), end);
}

}  // namespace kelvor
