// The int 21h services on a machine with drive C: on a temporary directory:
// registers in, registers and segment bytes out, as DOS gives them.
#include "platform/dos/interrupt_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace kelvor {
namespace {

using dos::DosInterrupts;
using dos::DosRegisters;
using dos::DosRegistersEx;
using dos::kCarryFlag;

// Works the services through registers and the 64K segment, as a program would. One services
// object lasts for the whole test, so a transfer area set or a search begun by one call is still
// there for the next.
class InterruptServices : public ::testing::Test {
 protected:
  DosRegisters Call(DosRegisters in) {
    DosRegisters out;
    services.CallInterrupt(0x21, in, out);
    return out;
  }
  DosRegisters Call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                    std::uint16_t dx = 0) {
    DosRegisters in;
    in.ax = ax, in.bx = bx, in.cx = cx, in.dx = dx;
    return Call(in);
  }
  // Adds the zero byte that ends a DOS string. This does not wrap, so text and zero must fit below
  // the end of the segment.
  void PutText(std::uint16_t offset, std::string_view text) {
    auto bytes = services.SegmentBytes();
    std::memcpy(&bytes[offset], text.data(), text.size());
    bytes[offset + text.size()] = 0;
  }
  // Reads up to the zero byte, wrapping at 64K. The offset is 32 bits wide so that sums past FFFFh
  // arrive whole: FFF0h + 30 is 1000Eh, read at 000Eh. There must be a zero byte somewhere in the
  // segment or the loop never ends.
  std::string TextAt(std::uint32_t offset) {
    auto bytes = services.SegmentBytes();
    std::string text;
    while (bytes[offset % 65536] != 0) text.push_back(static_cast<char>(bytes[offset++ % 65536]));
    return text;
  }
  std::uint8_t ByteAt(std::uint32_t offset) { return services.SegmentBytes()[offset % 65536]; }
  static bool Carry(const DosRegisters& r) { return (r.flags & kCarryFlag) != 0; }

  // Find first of a pattern with the transfer area at `area`.
  DosRegisters FindFirst(std::string_view pattern, std::uint16_t area = 0x0400,
                         std::uint16_t mask = 0x10) {
    // The transfer area is set before the search, because find first already writes its first
    // match there.
    Call(0x1A00, 0, 0, area);
    PutText(0x0200, pattern);
    return Call(0x4E00, 0, mask, 0x0200);
  }

  // The machine is declared before the services built on its DOS, so it is constructed first and
  // destroyed last.
  TestMachine machine;
  DosInterrupts services{machine.dos};
};

TEST_F(InterruptServices, CurrentDriveAndSelectDisk) {
  DosRegisters r = Call(0x1900);
  EXPECT_EQ(r.ax, 0x1902);
  EXPECT_FALSE(Carry(r));

  r = Call(0x0E00, 0, 0, 0);  // A: is in the drive map without a disk
  // The low byte is the number of logical drives, 5, although only A: to C: are in the drive map.
  EXPECT_EQ(r.ax & 0xFF, 5);
  EXPECT_EQ(Call(0x1900).ax & 0xFF, 0);

  Call(0x0E00, 0, 0, 25);  // Z: is not: the current drive stays
  EXPECT_EQ(Call(0x1900).ax & 0xFF, 0);
  Call(0x0E00, 0, 0, 2);
  EXPECT_EQ(Call(0x1900).ax & 0xFF, 2);
}

TEST_F(InterruptServices, CurrentDirectoryIntoTheBufferAtDsSi) {
  machine.MakeDirectory("BBS/LISTS");
  ASSERT_EQ(machine.dos.ChangeDirectory("C:\\BBS\\LISTS"), dos::DosError::None);
  auto bytes = services.SegmentBytes();
  // Filled with 55h so that the zero byte behind the path must come from the call and not from
  // memory that was zero already.
  std::memset(&bytes[0x0100], 0x55, 64);

  DosRegistersEx in;
  in.ax = 0x4700;
  in.dx = 3;  // C:
  in.si = 0x0100;
  in.ds = services.DataSegment();
  DosRegistersEx out;
  services.CallInterruptEx(0x21, in, out);
  EXPECT_FALSE(out.flags & kCarryFlag);
  EXPECT_EQ(TextAt(0x0100), "BBS\\LISTS");

  in.dx = 0;  // the current drive
  in.si = 0x0300;
  services.CallInterruptEx(0x21, in, out);
  EXPECT_EQ(TextAt(0x0300), "BBS\\LISTS");

  in.dx = 26;  // Z:
  services.CallInterruptEx(0x21, in, out);
  // A drive that does not exist sets carry and leaves error 0Fh in ax.
  EXPECT_TRUE(out.flags & kCarryFlag);
  EXPECT_EQ(out.ax, 0x0F);

  in.dx = 3;
  in.ds = 0xFFFF;  // the current segment, which is the data segment
  in.si = 0x0500;
  services.CallInterruptEx(0x21, in, out);
  EXPECT_EQ(TextAt(0x0500), "BBS\\LISTS");
  // The FFFFh handed in comes back as the segment's real value.
  EXPECT_EQ(out.ds, services.DataSegment());

  in.ds = 0x2222;  // not ours
  services.CallInterruptEx(0x21, in, out);
  EXPECT_TRUE(out.flags & kCarryFlag);
  EXPECT_EQ(out.ax, 9);
}

TEST_F(InterruptServices, LogicalDriveMap) {
  struct Case {
    std::uint16_t bx;
    bool carry;
  };
  // Drive 0 means the current one, and 1 to 3 are A: to C:. The 4 is the first letter past the
  // map, 26 is Z:, and 27 lies beyond the alphabet; these three fail alike.
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, false},
                       Case{4, true}, Case{26, true}, Case{27, true}}) {
    const DosRegisters r = Call(0x440E, c.bx);
    EXPECT_EQ(Carry(r), c.carry) << c.bx;
    EXPECT_EQ(r.ax & 0xFF, c.carry ? 0x0F : 0) << c.bx;
  }
}

TEST_F(InterruptServices, FindFirstAndNextFillTheTransferArea) {
  machine.WriteFile("ALPHA.CFG", "12345");
  machine.MakeDirectory("LISTS");
  machine.MakeDirectory("SUB");
  // Makes SUB a directory with something in it. X must not turn up in the listing of the root,
  // which is not searched recursively.
  machine.WriteFile("SUB/X", "");

  // Subdirectories come first.
  DosRegisters r = FindFirst("C:\\*.*");
  EXPECT_FALSE(Carry(r));
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(ByteAt(0x0400 + 21), 0x10);
  EXPECT_EQ(TextAt(0x0400 + 30), "LISTS");

  // What the program clears stays cleared behind the name's zero byte.
  auto bytes = services.SegmentBytes();
  // Blanks the 13 name bytes, as the scan does between entries. "SUB" and its zero then take bytes
  // 30 to 33, so byte 34 still being a space shows that no padding was written.
  std::memset(&bytes[0x0400 + 30], ' ', 13);
  r = Call(0x4F00);
  EXPECT_FALSE(Carry(r));
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(ByteAt(0x0400 + 21), 0x10);
  EXPECT_EQ(TextAt(0x0400 + 30), "SUB");
  EXPECT_EQ(ByteAt(0x0400 + 34), ' ');

  r = Call(0x4F00);
  EXPECT_EQ(ByteAt(0x0400 + 21), 0x20);
  // The directory scan reads bytes 20 and 21 as one word, so a value left in byte 20 would change
  // what an entry is taken for.
  EXPECT_EQ(ByteAt(0x0400 + 20), 0);
  EXPECT_EQ(TextAt(0x0400 + 30), "ALPHA.CFG");
  // A name and its attribute: no size and no time stamps.
  for (std::uint32_t offset = 22; offset < 30; ++offset) EXPECT_EQ(ByteAt(0x0400 + offset), 0);
  r = Call(0x4F00);
  EXPECT_TRUE(Carry(r));
  EXPECT_EQ(r.ax, 0x12);
  // The end of a search is lasting: asking again gives the same error and does not start over.
  r = Call(0x4F00);
  EXPECT_TRUE(Carry(r));
  EXPECT_EQ(r.ax, 0x12);

  // Below the root, "." and ".." come first; without the directory bit in
  // the mask only files.
  r = FindFirst("C:\\SUB\\*.*");
  EXPECT_EQ(TextAt(0x0400 + 30), ".");
  r = FindFirst("C:\\*.*", 0x0400, 0);
  EXPECT_EQ(TextAt(0x0400 + 30), "ALPHA.CFG");
  EXPECT_TRUE(Carry(Call(0x4F00)));
}

TEST_F(InterruptServices, FindFirstFailures) {
  machine.WriteFile("ALPHA.CFG", "");
  struct Case {
    const char* pattern;
    std::uint16_t code;
  };
  // Error 12h means that the directory exists but nothing matches. Error 3 means that the path
  // itself fails: a missing directory, a file used as one, a drive outside the map, or A: without
  // a disk.
  for (const Case c : {Case{"C:\\*.XYZ", 0x12}, Case{"C:\\NOPE\\*.*", 3},
                       Case{"C:\\ALPHA.CFG\\*.*", 3}, Case{"Q:\\*.*", 3}, Case{"A:\\*.*", 3}}) {
    const DosRegisters r = FindFirst(c.pattern);
    EXPECT_TRUE(Carry(r)) << c.pattern;
    EXPECT_EQ(r.ax, c.code) << c.pattern;
  }
  // An empty root has nothing to find.
  TestMachine empty;
  // The fixture's machine already holds ALPHA.CFG and its helpers are tied to that machine, so the
  // registers are filled by hand here.
  DosInterrupts services_of_empty(empty.dos);
  DosRegisters in;
  in.ax = 0x4E00;
  in.cx = 0x10;
  in.dx = 0x0200;
  auto bytes = services_of_empty.SegmentBytes();
  // Seven bytes are the six characters of the pattern and its zero byte.
  std::memcpy(&bytes[0x0200], "C:\\*.*", 7);
  DosRegisters out;
  services_of_empty.CallInterrupt(0x21, in, out);
  EXPECT_TRUE(out.flags & kCarryFlag);
  EXPECT_EQ(out.ax, 0x12);
}

TEST_F(InterruptServices, FindNextWithoutASearchAndTwoSearchesAtOnce) {
  // With no search begun, find next reports the same error as at the end of one.
  EXPECT_EQ(Call(0x4F00).ax, 0x12);
  machine.WriteFile("A1", "");
  machine.WriteFile("A2", "");
  machine.MakeDirectory("D");
  machine.WriteFile("D/B1", "");
  FindFirst("C:\\A*.*", 0x0400);
  FindFirst("C:\\D\\B*.*", 0x0600);
  EXPECT_EQ(TextAt(0x0600 + 30), "B1");
  // The transfer area tells which search goes on. Back at 0400h the first one continues with A2,
  // undisturbed by the search begun at 0600h in between.
  Call(0x1A00, 0, 0, 0x0400);
  EXPECT_FALSE(Carry(Call(0x4F00)));
  EXPECT_EQ(TextAt(0x0400 + 30), "A2");
}

TEST_F(InterruptServices, TransferAreaWrapsWithinTheSegment) {
  machine.WriteFile("WRAPPED.TXT", "");
  const DosRegisters r = FindFirst("C:\\*.*", 0xFFF0);
  EXPECT_FALSE(Carry(r));
  // FFF0h + 21 is 10005h, so the attribute lands at 0005h.
  EXPECT_EQ(ByteAt(0xFFF0 + 21), 0x20);
  EXPECT_EQ(TextAt(0xFFF0 + 30), "WRAPPED.TXT");  // at 000Eh
  EXPECT_EQ(ByteAt(0x000E), 'W');
}

// Get long path name of the DOS name at 0300h into the buffer at 1000h.
DosRegistersEx LongPathCall(DosInterrupts& services, std::uint16_t segment,
                            std::uint16_t cx = 0x0002) {
  DosRegistersEx in;
  // Function 7160h does several jobs, chosen by cx; 2 asks for the long name, and
  // LongPathNameFailures shows 1 being refused.
  in.ax = 0x7160;
  in.cx = cx;
  in.si = 0x0300;
  in.di = 0x1000;
  in.ds = segment;
  in.es = segment;
  DosRegistersEx out;
  services.CallInterruptEx(0x21, in, out);
  return out;
}

TEST_F(InterruptServices, LongPathNameGivesTheHostNameOfEveryPart) {
  const std::string long_name = std::string(200, 'x') + " long.cfg";
  machine.WriteFile("catlog.cfg", "");
  machine.MakeDirectory("file areas.old");
  for (const std::string name :
       {"catlog-games.cfg", "catlog-main.cfg", "Caf\xC3\xA9 \xE2\x82\xAC.cfg", long_name.c_str()}) {
    machine.WriteFile("file areas.old/" + name, "");
  }
  // The cases that are a bare short name are looked up in this current directory.
  ASSERT_EQ(machine.dos.ChangeDirectory("C:\\FILEAR~1.OLD"), dos::DosError::None);
  // The short names, as a listing gives them.
  std::vector<dos::DirectoryEntry> listed;
  // Names such as the two beginning with "catlog-" shorten alike, so their short names are taken
  // from a listing instead of being written out here.
  ASSERT_EQ(machine.dos.FindMatching("C:\\FILEAR~1.OLD\\*.*", 0x10, listed), dos::DosError::None);
  auto short_name = [&](std::string_view host_name) {
    for (const auto& entry : listed)
      if (entry.host_name == host_name) return entry.short_name;
    // An ASSERT would return without a value, which a lambda returning a string cannot do, so the
    // failure is only recorded and an empty name handed back.
    ADD_FAILURE() << host_name;
    return std::string{};
  };
  struct Case {
    std::string name;
    std::string long_path;
  };
  // Long names come back with their host spelling and a capital drive letter, even when asked for
  // in lower case with forward slashes. Characters go through the DOS code page: the accented e
  // becomes 82h, and the euro sign, which has no place there, a question mark. The root has no
  // part to lengthen and stays as it is.
  const Case cases[] = {
      {"C:\\FILEAR~1.OLD\\" + short_name("catlog-games.cfg"),
       "C:\\file areas.old\\catlog-games.cfg"},
      {short_name("catlog-main.cfg"), "C:\\file areas.old\\catlog-main.cfg"},
      {"c:/filear~1.old/" + short_name(long_name), "C:\\file areas.old\\" + long_name},
      {short_name("Caf\xC3\xA9 \xE2\x82\xAC.cfg"), "C:\\file areas.old\\Caf\x82 ?.cfg"},
      {"C:\\CATLOG.CFG", "C:\\catlog.cfg"},
      {"C:\\FILEAR~1.OLD", "C:\\file areas.old"},
      {"C:\\", "C:\\"},
  };
  for (const Case& c : cases) {
    PutText(0x0300, c.name);
    const DosRegistersEx out = LongPathCall(services, services.DataSegment());
    EXPECT_FALSE(out.flags & kCarryFlag) << c.name;
    EXPECT_EQ(TextAt(0x1000), c.long_path) << c.name;
  }
}

TEST_F(InterruptServices, LongPathNameFailures) {
  machine.WriteFile("A.CFG", "");
  struct Case {
    std::string name;
    std::uint16_t segment;
    std::uint16_t cx;
    std::uint16_t code;
  };
  const std::uint16_t ours = services.DataSegment();
  // Error 2 is kept for a missing last part in a directory that exists. Error 3 covers a missing
  // or unusable earlier part, an unknown drive, the device name NUL and a name of 300 letters. A
  // foreign segment gives 9, and a cx other than 2 gives 1.
  const Case cases[] = {
      {"C:\\NOPE.CFG", ours, 2, 2}, {"C:\\NOPE\\A.CFG", ours, 2, 3},
      {"C:\\A.CFG\\X", ours, 2, 3}, {"Q:\\A.CFG", ours, 2, 3},
      {"C:\\NUL", ours, 2, 3},      {std::string(300, 'A'), ours, 2, 3},
      {"C:\\A.CFG", 0x2222, 2, 9},  {"C:\\A.CFG", ours, 1, 1},
  };
  for (const Case& c : cases) {
    PutText(0x0300, c.name);
    const DosRegistersEx out = LongPathCall(services, c.segment, c.cx);
    EXPECT_TRUE(out.flags & kCarryFlag) << c.name;
    EXPECT_EQ(out.ax, c.code) << c.name;
  }
}

TEST_F(InterruptServices, UnknownFunctionsAndOtherInterrupts) {
  // 4401h shares its high byte with the drive-map call 440Eh, which works, so the low byte has to
  // be looked at as well.
  for (const int ax : {0x3000, 0x4401, 0x3D00, 0x0000, 0xFF00}) {
    const DosRegisters r = Call(static_cast<std::uint16_t>(ax));
    EXPECT_TRUE(Carry(r)) << std::hex << ax;
    EXPECT_EQ(r.ax, 1) << std::hex << ax;
  }
  DosRegisters in;
  in.ax = 0x1900;
  DosRegisters out;
  // The same ax succeeds under 21h, so it is the interrupt number that is refused here.
  services.CallInterrupt(0x10, in, out);
  EXPECT_TRUE(out.flags & kCarryFlag);
}

TEST_F(InterruptServices, FlagsAndUntouchedRegistersPass) {
  DosRegisters in;
  in.ax = 0x1900;
  in.bx = 0x1111, in.cx = 0x2222, in.dx = 0x3333, in.bp = 0x4444, in.si = 0x5555, in.di = 0x6666;
  // Carry goes in set and must come out clear, since the call succeeds; the other flag bit has to
  // survive.
  in.flags = 0x0040 | kCarryFlag;
  const DosRegisters out = Call(in);
  EXPECT_EQ(out.flags, 0x0040);
  EXPECT_EQ(out.bx, 0x1111);
  EXPECT_EQ(out.cx, 0x2222);
  EXPECT_EQ(out.dx, 0x3333);
  EXPECT_EQ(out.bp, 0x4444);
  EXPECT_EQ(out.si, 0x5555);
  EXPECT_EQ(out.di, 0x6666);
}

}  // namespace
}  // namespace kelvor
