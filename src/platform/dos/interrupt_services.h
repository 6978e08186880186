// The int 21h services of the file chooser on top of the DOS layer: get
// current drive (19h), get current directory (47h), select disk (0Eh), get
// logical drive map (440Eh), set disk transfer area (1Ah), find first (4Eh),
// find next (4Fh), and get long path name (7160h, cl = 02h: the host names
// of a path's parts in code page 437). Any other function fails as DOS
// fails an unknown one:
// carry set, ax = 1. Failures set the carry flag with the DOS error code in
// ax. Buffers are addressed in the one data segment this class owns; a
// buffer in any other segment fails the call (carry, ax = 9).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/interrupt.h"

namespace kelvor::dos {

class DosInterrupts : public InterruptService {
 public:
  explicit DosInterrupts(Dos& dos);

  void CallInterrupt(std::uint16_t number, const DosRegisters& in, DosRegisters& out) override;
  void CallInterruptEx(std::uint16_t number, const DosRegistersEx& in,
                       DosRegistersEx& out) override;
  std::uint16_t DataSegment() const override { return kDataSegment; }
  std::span<std::uint8_t, kSegmentSize> SegmentBytes() override { return *segment_; }

  static constexpr std::uint16_t kDataSegment = 0x1000;
  // Where the disk transfer area is until set disk transfer area moves it.
  static constexpr std::uint16_t kDefaultTransferArea = 0x0080;

 private:
  // One find-first listing, walked by find next; found again through the
  // number written into the search bytes of the transfer area.
  struct Search {
    FindCursor cursor;
    std::uint16_t transfer_area = 0;  // where it was started
  };

  void Dispatch(DosRegistersEx& registers);
  void GetCurrentDirectory(DosRegistersEx& registers);
  void FindFirst(DosRegistersEx& registers);
  void FindNext(DosRegistersEx& registers);
  void GetLongPathName(DosRegistersEx& registers);
  // Writes the search's next entry into the transfer area; false (and the
  // search forgotten) at the end of the list.
  bool Deliver(std::uint32_t search_number, Search& search);

  std::uint8_t& Byte(std::uint16_t offset) { return (*segment_)[offset]; }
  void PutWord(std::uint16_t offset, std::uint16_t value);

  Dos& dos_;
  std::unique_ptr<std::array<std::uint8_t, kSegmentSize>> segment_;
  std::uint16_t transfer_area_ = kDefaultTransferArea;
  std::map<std::uint32_t, Search> searches_;
  std::uint32_t next_search_number_ = 1;
};

}  // namespace kelvor::dos
