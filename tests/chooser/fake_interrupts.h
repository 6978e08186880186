// A scripted int 21h for the register-level tests: a drive table and one
// directory's entries, with every call recorded. It answers only what the
// chooser asks, the way DOS does, so that cases the host cannot produce
// (attribute 30h on a directory, a gap in the drive map) can be tested.
#pragma once

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/interrupt.h"

namespace kelvor::testing {

class FakeInterrupts : public dos::InterruptService {
 public:
  struct Entry {
    std::string name;
    std::uint8_t attribute = 0x20;
    int reserved = -1;  // written into byte 20 when 0 or more; DOS may leave it set
  };

  int current_drive = 2;                // 0 = A
  int logical_drives = 5;               // what select disk reports
  std::set<int> valid_drives{1, 2, 3};  // 1 = A
  std::string current_directory;        // of every drive
  std::vector<Entry> entries;
  bool find_first_fails = false;
  std::uint16_t find_first_error = 0x12;

  std::vector<std::uint16_t> functions;  // ax of every call, in order
  std::vector<int> probed;               // bx of every drive-map call
  std::string pattern;                   // the last find-first pattern
  dos::DosRegistersEx find_first_in;     // the registers of the last find first
  dos::DosRegistersEx directory_in;      // those of the last get current directory
  std::vector<std::uint16_t> find_next_dx;

  void CallInterrupt(std::uint16_t number, const dos::DosRegisters& in,
                     dos::DosRegisters& out) override {
    dos::DosRegistersEx ex;
    ex.ax = in.ax, ex.bx = in.bx, ex.cx = in.cx, ex.dx = in.dx, ex.bp = in.bp, ex.si = in.si,
    ex.di = in.di, ex.flags = in.flags;
    CallInterruptEx(number, ex, ex);
    out.ax = ex.ax, out.bx = ex.bx, out.cx = ex.cx, out.dx = ex.dx, out.bp = ex.bp, out.si = ex.si,
    out.di = ex.di, out.flags = ex.flags;
  }

  void CallInterruptEx(std::uint16_t, const dos::DosRegistersEx& in,
                       dos::DosRegistersEx& out) override {
    dos::DosRegistersEx r = in;
    functions.push_back(in.ax);
    r.flags = static_cast<std::uint16_t>(r.flags & ~dos::kCarryFlag);
    switch (in.ax >> 8) {
      case 0x19:
        r.ax = static_cast<std::uint16_t>(0x1900 | current_drive);
        break;
      case 0x47:
        directory_in = in;
        std::memcpy(&segment_[in.si], current_directory.data(), current_directory.size());
        segment_[in.si + current_directory.size()] = 0;
        break;
      case 0x0E:
        if (valid_drives.count((in.dx & 0xFF) + 1) != 0) current_drive = in.dx & 0xFF;
        r.ax = static_cast<std::uint16_t>(0x0E00 | logical_drives);
        break;
      case 0x44:
        probed.push_back(in.bx);
        if (valid_drives.count(in.bx) == 0)
          Fail(r, 0x0F);
        else
          r.ax = 0;
        break;
      case 0x1A:
        dta_ = in.dx;
        break;
      case 0x4E:
        find_first_in = in;
        pattern = reinterpret_cast<const char*>(&segment_[in.dx]);
        next_ = 0;
        if (find_first_fails)
          Fail(r, find_first_error);
        else
          Next(r);
        break;
      case 0x4F:
        find_next_dx.push_back(in.dx);
        Next(r);
        break;
      default:
        Fail(r, 1);
    }
    out = r;
  }

  std::uint16_t DataSegment() const override { return 0x1234; }
  std::span<std::uint8_t, dos::kSegmentSize> SegmentBytes() override { return segment_; }
  std::uint16_t TransferArea() const { return dta_; }

 private:
  static void Fail(dos::DosRegistersEx& r, std::uint16_t code) {
    r.ax = code;
    r.flags |= dos::kCarryFlag;
  }

  // Writes the attribute and the name with its zero byte, nothing more, as
  // DOS does: what the program cleared stays cleared.
  void Next(dos::DosRegistersEx& r) {
    if (next_ >= entries.size()) return Fail(r, 0x12);
    const Entry& entry = entries[next_++];
    if (entry.reserved >= 0) segment_[dta_ + 20u] = static_cast<std::uint8_t>(entry.reserved);
    segment_[dta_ + 21u] = entry.attribute;
    std::memcpy(&segment_[dta_ + 30u], entry.name.data(), entry.name.size());
    segment_[dta_ + 30u + entry.name.size()] = 0;
    r.ax = 0;
  }

  std::array<std::uint8_t, dos::kSegmentSize> segment_{};
  std::uint16_t dta_ = 0;
  std::size_t next_ = 0;
};

}  // namespace kelvor::testing
