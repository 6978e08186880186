// Hostile input: binary files, NUL bytes, a 1 MB line, Ctrl-Z in odd places.
// Every read ends in a text or a numbered error, never a crash or a hang.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/error.h"
#include "support/error_of.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

// Reads the file to its end with `read`, counting the items; stops at the
// first error and gives its number (0 when the end came first).
template <typename Read>
int ReadToTheEnd(TestMachine& machine, Read read, int& items) {
  // A read that throws leaves before the count goes up, so after an error this holds the number of
  // reads that succeeded. The loop compares with 0 because AtEndOfFile gives -1 at the end.
  items = 0;
  return ErrorOf([&] {
    while (machine.files.AtEndOfFile(1) == 0) {
      read();
      ++items;
    }
  });
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  // The standard fixes the output of mt19937 for a given seed, so a failure printed with its seed
  // can be repeated.
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  // Keeping the low 8 bits lets any byte value turn up, NUL, quotes, commas and line ends among
  // them.
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

TEST(TextFilesBadInput, BinaryFilesEndInTextOrAnError) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    const std::string bytes = RandomBytes(5000, seed);
    TestMachine machine;
    machine.WriteFile("BIN.DAT", bytes);
    // Each seed's bytes must hold a Ctrl-Z: without one, find gives npos, and the bound data + 1
    // below would wrap to 0.
    const std::size_t data = bytes.find('\x1A');  // where the data ends
    for (const char op : {'L', 'F', 'I'}) {
      machine.files.OpenFile(1, "BIN.DAT", FileMode::ForInput);
      int items = 0;
      const int error = ReadToTheEnd(
          machine,
          [&] {
            if (op == 'L') machine.files.ReadLine(1);
            if (op == 'F') machine.files.ReadField(1);
            if (op == 'I') machine.files.ReadIntegerField(1);
          },
          items);
      EXPECT_TRUE(error == 0 || error == error::kOverflow || error == error::kInputPastEndOfFile)
          << seed << op << " " << error;
      // Each item has to use up at least one byte, with one item to spare. With Ctrl-Z at offset
      // 12, for example, at most 13 reads may succeed.
      EXPECT_LE(static_cast<std::size_t>(items), data + 1) << seed << op;
      machine.files.CloseFile(1);
    }
    // The file was only read.
    EXPECT_EQ(machine.ReadFile("BIN.DAT"), bytes);
  }
}

TEST(TextFilesBadInput, NulBytesAreDroppedByLinesAndFields) {
  TestMachine machine;
  // The length is given because a string built from the bare literal would stop at its first NUL,
  // leaving it empty. The literal is split before the 2 because \02 would be read as a single
  // octal escape.
  machine.WriteFile("ZEROS.TXT", std::string("\0A\0B\0,\0C\0\r\n\0\0\r\n1\0"
                                             "2\r\n",
                                             20));
  machine.files.OpenFile(1, "ZEROS.TXT", FileMode::ForInput);
  EXPECT_EQ(machine.files.ReadLine(1), "AB,C");
  EXPECT_EQ(machine.files.ReadField(1), "");
  // The digits 1 and 2 have a NUL between them; dropping it joins them into 12.
  EXPECT_EQ(machine.files.ReadIntegerField(1), 12);
  EXPECT_EQ(machine.files.AtEndOfFile(1), -1);
}

TEST(TextFilesBadInput, AOneMegabyteLine) {
  TestMachine machine;
  std::string line(1 << 20, 'x');
  // Commas at 0, 1000, 2000 and so on give an empty first field and then fields of 999 characters.
  for (std::size_t i = 0; i < line.size(); i += 1000) line[i] = ',';
  machine.WriteFile("BIG.TXT", line + "\r\nEND\r\n");
  machine.files.OpenFile(1, "BIG.TXT", FileMode::ForInput);
  EXPECT_EQ(machine.files.ReadLine(1), line);
  EXPECT_EQ(machine.files.ReadLine(1), "END");
  machine.files.SetFilePosition(1, 1);
  EXPECT_EQ(machine.files.ReadField(1), "");  // the line opens with a comma
  EXPECT_EQ(machine.files.ReadField(1), std::string(999, 'x'));
  machine.files.SetFilePosition(1, 1);
  // ReadChars stops at neither commas nor line ends: it takes exactly 1048576 bytes, which leaves
  // the CR LF for the next call.
  EXPECT_EQ(machine.files.ReadChars(1, 1 << 20), line);
  EXPECT_EQ(machine.files.ReadChars(1, 2), "\r\n");
  // Quoted, it is one field.
  machine.files.CloseFile(1);
  machine.WriteFile("Q.TXT", "\"" + line + "\"\r\n");
  machine.files.OpenFile(1, "Q.TXT", FileMode::ForInput);
  EXPECT_EQ(machine.files.ReadField(1), line);
  EXPECT_EQ(machine.files.AtEndOfFile(1), -1);
  // And written out again whole.
  machine.files.OpenFile(2, "OUT.TXT", FileMode::ForOutput);
  machine.files.WriteText(2, line, LineEnd::Yes);
  machine.files.CloseFile(2);
  EXPECT_EQ(machine.ReadFile("OUT.TXT"), line + "\r\n");
}

TEST(TextFilesBadInput, CtrlZInOddPlaces) {
  struct Case {
    const char* what;
    std::string bytes;
    char op;
    std::string first;  // the first read's text, or "#" and the error
  };
  // Literals are split after \x1A because a hex escape swallows all hex digits that follow: the C
  // of "CD" would become part of the escape.
  const Case cases[] = {
      {"inside a quoted field",
       "\"AB\x1A"
       "CD\"\r\n",
       'F', "AB"},
      {"between CR and LF", "A\r\x1A\n", 'L', "A"},
      {"inside a number",
       "12\x1A"
       "34\r\n",
       'I', "12"},
      {"before a number",
       "  \x1A"
       "5",
       'I', "#62"},
      {"at the start of a field",
       "\x1A"
       "A",
       'F', "#62"},
      {"after the blanks of a field", "  \x1A", 'F', "#62"},
      {"at a buffer boundary",
       std::string(512, 'a') + "\x1A"
                               "b",
       'L', std::string(512, 'a')},
  };
  for (const Case& c : cases) {
    TestMachine machine;
    machine.WriteFile("Z.TXT", c.bytes);
    machine.files.OpenFile(1, "Z.TXT", FileMode::ForInput);
    std::string got;
    try {
      if (c.op == 'L') got = machine.files.ReadLine(1);
      if (c.op == 'F') got = machine.files.ReadField(1);
      if (c.op == 'I') got = std::to_string(machine.files.ReadIntegerField(1));
    } catch (const ProgramError& failure) {
      // The "#" keeps an error apart from a number that was read: error 62 gives "#62", the value
      // 62 gives "62".
      got = "#" + std::to_string(failure.Number());
    }
    EXPECT_EQ(got, c.first) << c.what;
    // After a text and after an error alike the file is at its end, so what follows the Ctrl-Z,
    // such as the 34 after 12, is never delivered.
    EXPECT_EQ(machine.files.AtEndOfFile(1), -1) << c.what;
  }
}

TEST(TextFilesBadInput, NamesThatAreNotFiles) {
  TestMachine machine;
  machine.WriteFile("FILE.TXT", "x");
  machine.MakeDirectory("DIR");
  struct Case {
    const char* name;
    int error;
  };
  // The third name climbs one level above the root of the drive, which counts as a missing path
  // and does not reach the host directory's parent.
  const Case cases[] = {{"FILE.TXT\\X", error::kPathNotFound},
                        {"DIR", error::kPathFileAccessError},
                        {"DIR\\..\\..\\X", error::kPathNotFound},
                        {"X\x7F", error::kBadFileName},
                        {"\"QUOTED\"", error::kBadFileName}};
  for (const Case& c : cases) {
    for (const FileMode mode : {FileMode::ForInput, FileMode::ForOutput, FileMode::ForAppend}) {
      // All 15 opens use number 1, which works only because a failed open leaves the number free;
      // otherwise the later ones would report a file already open.
      EXPECT_EQ(ErrorOf([&] { machine.files.OpenFile(1, c.name, mode); }), c.error) << c.name;
    }
  }
  EXPECT_EQ(machine.ReadFile("FILE.TXT"), "x");
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

}  // namespace
}  // namespace kelvor
