// The register-level door to the DOS services the file chooser uses (int 21h
// functions 19h, 47h, 0Eh, 440Eh, 1Ah, 4Eh, 4Fh, and 7160h subfunction 02h,
// get long path name). Buffers passed by address live in a 64 KiB data
// segment and are addressed by 16-bit offsets.
#pragma once

#include <cstdint>
#include <span>

namespace kelvor::dos {

struct DosRegisters {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, flags = 0;
};

struct DosRegistersEx {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, flags = 0;
  std::uint16_t ds = 0, es = 0;
};

// The DOS function dispatcher's interrupt.
inline constexpr std::uint16_t kDosInterrupt = 0x21;
inline constexpr std::uint16_t kCarryFlag = 0x0001;
inline constexpr std::size_t kSegmentSize = 65536;
// The buffer that get long path name fills, its zero byte included. DOS had
// 261 bytes; a host path takes up to 4096, and a long name is to be given
// whole however deep its directory lies.
inline constexpr std::size_t kLongPathBufferSize = 4100;

class InterruptService {
 public:
  virtual ~InterruptService() = default;
  virtual void CallInterrupt(std::uint16_t number, const DosRegisters& in, DosRegisters& out) = 0;
  // ds and es are loaded from the record unless a word holds 0xFFFF (-1).
  virtual void CallInterruptEx(std::uint16_t number, const DosRegistersEx& in,
                               DosRegistersEx& out) = 0;
  // The program's data segment: its value and its bytes.
  virtual std::uint16_t DataSegment() const = 0;
  virtual std::span<std::uint8_t, kSegmentSize> SegmentBytes() = 0;
};

}  // namespace kelvor::dos
