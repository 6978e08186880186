// Writing text files: texts and integers with CR LF, ForOutput emptying at the
// first flush, ForAppend over a Ctrl-Z, whole 512-byte buffers, replacement
// files, deleting and closing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/error.h"
#include "support/error_of.h"
#include "support/faulty_host_file_system.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

// A number is written with a blank or a minus sign in front and a blank behind, so 12 becomes " 12
// " and -5 becomes "-5 ". Texts go out byte for byte, and LineEnd::Yes adds CR LF after either.
TEST(TextFilesWriting, TextsAndIntegers) {
  TestMachine machine;
  machine.files.OpenFile(1, "OUT.TXT", FileMode::ForOutput);
  machine.files.WriteInteger(1, 12, LineEnd::Yes);
  machine.files.WriteInteger(1, -5, LineEnd::No);
  machine.files.WriteInteger(1, 0, LineEnd::No);
  machine.files.WriteText(1, "Text", LineEnd::No);
  // An empty text with LineEnd::Yes writes just the CR LF, which is how a line built from several
  // pieces is ended.
  machine.files.WriteText(1, "", LineEnd::Yes);
  machine.files.WriteText(1, std::string("\xB3\0\x1A", 3), LineEnd::Yes);
  machine.files.CloseFile(1);
  // The length is needed because of the NUL inside. It adds up as 6 for the first line, 3 for "-5
  // ", 3 for " 0 ", 4 for "Text", 2 for CR LF, then 3 bytes and a last CR LF: 23. Closing adds no
  // Ctrl-Z of its own.
  EXPECT_EQ(machine.ReadFile("OUT.TXT"), std::string(" 12 \r\n-5  0 Text\r\n\xB3\0\x1A\r\n", 23));
}

TEST(TextFilesWriting, WriteIntegerThenReadIntegerFieldGivesItBack) {
  TestMachine machine;
  machine.files.OpenFile(1, "N.TXT", FileMode::ForOutput);
  // -32768 and 32767 are the ends of the 16-bit range, where a lost sign or a too narrow
  // conversion would show first.
  for (const int value : {21, -32768, 32767, 0}) machine.files.WriteInteger(1, value, LineEnd::Yes);
  machine.files.CloseFile(1);
  machine.files.OpenFile(1, "N.TXT", FileMode::ForInput);
  for (const int value : {21, -32768, 32767, 0})
    EXPECT_EQ(machine.files.ReadIntegerField(1), value);
  // Reading the last number also takes the blank and the CR LF behind it; if they were left over,
  // the file would not be at its end here.
  EXPECT_EQ(machine.files.AtEndOfFile(1), -1);
}

TEST(TextFilesWriting, ForOutputEmptiesAtTheFirstFlushOnly) {
  TestMachine machine;
  machine.WriteFile("OLD.TXT", std::string(1000, 'x'));
  machine.files.OpenFile(1, "OLD.TXT", FileMode::ForOutput);
  // Nothing reached the disk yet: the old bytes are still there.
  EXPECT_EQ(machine.ReadFile("OLD.TXT").size(), 1000u);
  // Closing counts as the first flush even though nothing was written, so opening for output and
  // closing again is enough to empty a file.
  machine.files.CloseFile(1);
  EXPECT_EQ(machine.ReadFile("OLD.TXT"), "");

  machine.WriteFile("OLD.TXT", std::string(1000, 'x'));
  machine.files.OpenFile(1, "OLD.TXT", FileMode::ForOutput);
  machine.files.WriteText(1, "short", LineEnd::Yes);
  machine.files.CloseFile(1);
  // 7 bytes now stand where 1000 were: the old content is cut off, not just overwritten at the
  // front.
  EXPECT_EQ(machine.ReadFile("OLD.TXT"), "short\r\n");
}

TEST(TextFilesWriting, TheDiskSeesWholeBuffers) {
  TestMachine machine;
  machine.files.OpenFile(1, "BIG.TXT", FileMode::ForOutput);
  // One byte short of a buffer, so it all stays in memory and the disk file still has size 0.
  machine.files.WriteText(1, std::string(511, 'a'), LineEnd::No);
  EXPECT_EQ(machine.ReadFile("BIG.TXT").size(), 0u);
  // Makes 513 bytes in all: one full buffer of 512 goes out and "c" stays pending.
  machine.files.WriteText(1, "bc", LineEnd::No);
  EXPECT_EQ(machine.ReadFile("BIG.TXT").size(), 512u);
  // Now 1613 bytes have been written, which is three full buffers, or 1536 bytes, with 77 still
  // pending.
  machine.files.WriteText(1, std::string(1100, 'd'), LineEnd::No);
  EXPECT_EQ(machine.ReadFile("BIG.TXT").size(), 1536u);
  machine.files.SetFilePosition(1, 1);  // writes out what is pending
  EXPECT_EQ(machine.ReadFile("BIG.TXT").size(), 1613u);
  // Overwrites the first byte in place. This flush comes after the first one, so it must not empty
  // the file again: the size stays 1613 and the second byte is still "a".
  machine.files.WriteText(1, "Z", LineEnd::No);
  machine.files.CloseFile(1);
  const std::string bytes = machine.ReadFile("BIG.TXT");
  EXPECT_EQ(bytes.size(), 1613u);
  EXPECT_EQ(bytes.substr(0, 2), "Za");
}

// A file's content before, and after the line "new" has been appended to it. Two tests share these
// cases, one appending in place and one through a replacement, so that both ways are held to the
// same results.
struct AppendCase {
  std::string old_bytes;
  std::string expected;
};

std::vector<AppendCase> AppendCases() {
  // With 200 bytes behind it, the Ctrl-Z at offset 1 of a 202-byte file lies before offset 74,
  // where the last 128 bytes begin. With 127 bytes behind it the file has 129 and the last 128
  // begin at offset 1, exactly on the Ctrl-Z; with 128 they begin at offset 2 and miss it.
  const std::string long_tail(200, 't');
  return {
      {"AB\x1A", "ABnew\r\n"},
      {"AB", "ABnew\r\n"},
      {"", "new\r\n"},
      {"AB\x1A"
       "junk\x1A",
       "ABnew\r\n"},  // the first Ctrl-Z; what lay behind it goes
      // A Ctrl-Z further back than 128 bytes is data.
      {"A\x1A" + long_tail, "A\x1A" + long_tail + "new\r\n"},
      // The first of the last 128 bytes, and the byte before them.
      {"A\x1A" + std::string(127, 't'), "Anew\r\n"},
      {"A\x1A" + std::string(128, 't'), "A\x1A" + std::string(128, 't') + "new\r\n"},
      // Big enough to need several pieces, with a NUL that is kept.
      {std::string(200000, 'b') + std::string(1, '\0') + "\r\n",
       std::string(200000, 'b') + std::string(1, '\0') + "\r\nnew\r\n"},
  };
}

TEST(TextFilesWriting, AppendStartsAtACtrlZInTheLast128Bytes) {
  for (const AppendCase& c : AppendCases()) {
    // A new machine for each case, so that no file is carried over from the case before.
    TestMachine machine;
    machine.WriteFile("APP.TXT", c.old_bytes);
    machine.files.OpenFile(1, "APP.TXT", FileMode::ForAppend);
    machine.files.WriteText(1, "new", LineEnd::Yes);
    machine.files.CloseFile(1);
    EXPECT_EQ(machine.ReadFile("APP.TXT"), c.expected) << c.old_bytes.size();
  }
}

// The same bytes through a replacement, the old file whole until the commit.
TEST(TextFilesWriting, AppendingReplacementGivesWhatAnAppendWould) {
  for (const AppendCase& c : AppendCases()) {
    TestMachine machine;
    machine.WriteFile("APP.TXT", c.old_bytes);
    machine.files.OpenAppendingReplacement(1, "APP.TXT");
    machine.files.WriteText(1, "new", LineEnd::Yes);
    // The line just written must not show in the target yet; the old bytes, any Ctrl-Z and what
    // follows it included, are still complete.
    EXPECT_EQ(machine.ReadFile("APP.TXT"), c.old_bytes);
    // The commit puts the new content under the target's name and ends the use of the number, so
    // no CloseFile follows.
    machine.files.CommitReplacement(1);
    EXPECT_EQ(machine.ReadFile("APP.TXT"), c.expected) << c.old_bytes.size();
  }
  TestMachine machine;
  machine.files.OpenAppendingReplacement(1, "NEW.TXT");  // missing: made
  machine.files.CommitReplacement(1);
  EXPECT_EQ(machine.ReadFile("NEW.TXT"), "");
}

// A caller can use this to learn whether a line end is needed before adding a new line. The answer
// is true when the last byte is neither CR nor LF, and false for an empty file. A Ctrl-Z that the
// append drops does not count: for "A\r\nB\x1A" the last byte is B, so the answer is true.
TEST(TextFilesWriting, EndsInsideALineLooksAtTheLastByteSoFar) {
  struct Case {
    std::string old_bytes;
    bool inside;
  };
  for (const Case& c : {Case{"", false}, Case{"A\r\n", false}, Case{"A", true}, Case{"A\r", false},
                        Case{"A\n", false}, Case{"A\r\nB\x1A", true}}) {
    TestMachine machine;
    machine.WriteFile("APP.TXT", c.old_bytes);
    machine.files.OpenAppendingReplacement(1, "APP.TXT");
    EXPECT_EQ(machine.files.EndsInsideALine(1), c.inside) << c.old_bytes;
    // Bytes written through this number count at once, before any commit: "x" makes the answer
    // true, and the bare line end after it makes it false again.
    machine.files.WriteText(1, "x", LineEnd::No);
    EXPECT_TRUE(machine.files.EndsInsideALine(1));
    machine.files.WriteText(1, "", LineEnd::Yes);
    EXPECT_FALSE(machine.files.EndsInsideALine(1));
    machine.files.CloseFile(1);
    EXPECT_EQ(machine.ReadFile("APP.TXT"), c.old_bytes);  // dropped, not committed
  }
}

// The cut at the Ctrl-Z happens when something is written, not on opening. Closing at once
// therefore leaves the Ctrl-Z and the bytes behind it, unlike ForOutput, where closing alone
// empties the file.
TEST(TextFilesWriting, AppendWithoutWritingLeavesTheFile) {
  TestMachine machine;
  machine.WriteFile("APP.TXT", "AB\x1Ajunk");
  machine.files.OpenFile(1, "APP.TXT", FileMode::ForAppend);
  machine.files.CloseFile(1);
  EXPECT_EQ(machine.ReadFile("APP.TXT"), "AB\x1Ajunk");
}

TEST(TextFilesWriting, RemovingAFileThatMayNotExist) {
  for (const bool existed : {true, false}) {
    TestMachine machine;
    if (existed) machine.WriteFile("CATLOG.DAT", "old\r\n");
    // Opening for append creates a missing file, so the delete that follows finds something in
    // both rounds and raises no error. Without this step it would fail with kFileNotFound when the
    // file did not exist, as the second delete shows.
    machine.files.OpenFile(2, "CATLOG.DAT", FileMode::ForAppend);
    machine.files.CloseFile(2);
    machine.files.DeleteFiles("CATLOG.DAT");
    EXPECT_FALSE(machine.Exists("CATLOG.DAT")) << existed;
    EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("CATLOG.DAT"); }), error::kFileNotFound);
  }
}

TEST(TextFilesWriting, DeleteFilesWithWildcards) {
  struct Case {
    const char* pattern;
    std::vector<const char*> left;
  };
  // Each pattern with the files it must leave. A "*" alone matches names without an extension, so
  // it takes README and nothing else, while "*.*" takes README along with the rest. A "?" in
  // "?.TXT" stands for one character, and case does not matter, as "cat*.c?g" removing CATLOG.CFG
  // shows.
  const Case cases[] = {
      {"*.$$$", {"A.TXT", "B.TXT", "CATLOG.CFG", "README"}},
      {"*.*", {}},
      {"?.TXT", {"CATLOG.$$$", "CATLOG.CFG", "KELVOR.$$$", "README"}},
      {"CATLOG.*", {"A.TXT", "B.TXT", "KELVOR.$$$", "README"}},
      {"*", {"A.TXT", "B.TXT", "CATLOG.$$$", "CATLOG.CFG", "KELVOR.$$$"}},
      {"cat*.c?g", {"A.TXT", "B.TXT", "CATLOG.$$$", "KELVOR.$$$", "README"}},
      {"C:\\*.TXT", {"CATLOG.$$$", "CATLOG.CFG", "KELVOR.$$$", "README"}},
  };
  for (const Case& c : cases) {
    TestMachine machine;
    for (const char* name : {"A.TXT", "B.TXT", "CATLOG.$$$", "CATLOG.CFG", "KELVOR.$$$", "README"})
      machine.WriteFile(name, "x");
    // The name matches "*.TXT", "?.TXT" and "*.*", so those cases would remove it if directories
    // were not passed over.
    machine.MakeDirectory("SUB.TXT");  // directories are never deleted
    machine.files.DeleteFiles(c.pattern);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(machine.root)) {
      if (entry.is_regular_file()) left.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order. The expected lists must be in byte order too, which
    // puts CATLOG.$$$ before CATLOG.CFG.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, std::vector<std::string>(c.left.begin(), c.left.end())) << c.pattern;
    EXPECT_TRUE(machine.Exists("SUB.TXT"));
  }
}

// Matches are deleted one by one in name order, with no check of the whole set beforehand. An
// error can therefore leave the work half done: A is gone, B is refused and C is not reached.
TEST(TextFilesWriting, DeleteFilesStopsAtAnOpenMatch) {
  TestMachine machine;
  for (const char* name : {"A.$$$", "B.$$$", "C.$$$"}) machine.WriteFile(name, "x");
  // Being open for reading is enough to protect a file from deletion.
  machine.files.OpenFile(3, "B.$$$", FileMode::ForInput);
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("*.$$$"); }), error::kFileAlreadyOpen);
  EXPECT_FALSE(machine.Exists("A.$$$"));  // found before it: already gone
  EXPECT_TRUE(machine.Exists("B.$$$"));
  EXPECT_TRUE(machine.Exists("C.$$$"));
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("b.$$$"); }), error::kFileAlreadyOpen);
}

TEST(TextFilesWriting, DeleteFilesOfLongNamesWhoseAliasesMoveUp) {
  TestMachine machine;
  // MYNOTE~1.TXT to MYNOTE~3.TXT; once the first is gone the others are renumbered.
  for (const char* name : {"my notes a.txt", "my notes b.txt", "my notes c.txt"})
    machine.WriteFile(name, "x");
  // The matches must be settled before the first file goes. Looking up the aliases one at a time
  // would fail: once a is deleted, b becomes ~1 and c becomes ~2, so deleting ~2 would remove c,
  // ~3 would not be found and b would stay.
  machine.files.DeleteFiles("MYNOTE~?.TXT");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine.root),
                          std::filesystem::directory_iterator()),
            0);
}

// The open puts a new long-named file on the disk, which gives it an alias it did not have before.
// Both names must then lead to the same open file, or it could be opened twice or deleted while in
// use.
TEST(TextFilesWriting, ALongNameMadeByOpeningIsKnownAsOpen) {
  TestMachine machine;
  machine.files.OpenFile(1, "my notes.txt", FileMode::ForOutput);
  for (const char* name : {"my notes.txt", "MYNOTE~1.TXT"}) {
    EXPECT_EQ(ErrorOf([&] { machine.files.OpenFile(2, name, FileMode::ForAppend); }),
              error::kFileAlreadyOpen)
        << name;
    EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles(name); }), error::kFileAlreadyOpen) << name;
  }
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("*.TXT"); }), error::kFileAlreadyOpen);
  EXPECT_TRUE(machine.Exists("my notes.txt"));
}

// An open file has to be recognised by something steadier than its alias. Here the alias held at
// opening, MYNOTE~1.TXT, passes to another file while number 1 is still open, and the long name
// must go on being refused for deletion and for a second open.
TEST(TextFilesWriting, AnOpenFileKeepsItsNameWhenItsAliasMoves) {
  TestMachine machine;
  machine.WriteFile("my notes b.txt", "x");
  machine.files.OpenFile(1, "my notes b.txt", FileMode::ForAppend);  // MYNOTE~1.TXT
  machine.WriteFile("my notes a.txt", "x");                          // now MYNOTE~2.TXT
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("my notes b.txt"); }), error::kFileAlreadyOpen);
  EXPECT_EQ(ErrorOf([&] { machine.files.OpenFile(2, "my notes b.txt", FileMode::ForOutput); }),
            error::kFileAlreadyOpen);
  EXPECT_TRUE(machine.Exists("my notes b.txt"));
}

// A missing directory and a name that is a directory both come out as kFileNotFound here, although
// the DOS layer's own delete tells them apart as PathNotFound and AccessDenied. A name with a
// forbidden character keeps its own error.
TEST(TextFilesWriting, DeleteFilesFailures) {
  TestMachine machine;
  machine.MakeDirectory("DIR");
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("NONE.TXT"); }), error::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("*.XYZ"); }), error::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("NODIR\\*.*"); }), error::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("NODIR\\A.TXT"); }), error::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("DIR"); }), error::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("A<B"); }), error::kBadFileName);
  EXPECT_TRUE(machine.Exists("DIR"));
}

TEST(TextFilesWriting, DeleteFilesOfAReadOnlyFileIsRefused) {
  // Declared before the machine, which goes on using it: locals are destroyed in reverse order, so
  // the host outlives the machine.
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  TestMachine machine(host);
  machine.WriteFile("A.TXT", "x");
  machine.WriteFile("RO.TXT", "x");
  host.Fail(HostCall::CanWrite, EACCES, "RO.TXT");
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("*.TXT"); }), error::kPathFileAccessError);
  // A.TXT comes before RO.TXT and was already deleted when the refusal ended the run.
  EXPECT_FALSE(machine.Exists("A.TXT"));
  EXPECT_TRUE(machine.Exists("RO.TXT"));
  // The same with the permission bits themselves (effective even for root).
  machine.WriteFile("BITS.TXT", "x");
  std::filesystem::permissions(machine.HostPath("BITS.TXT"), std::filesystem::perms::owner_read);
  EXPECT_EQ(ErrorOf([&] { machine.files.DeleteFiles("BITS.TXT"); }), error::kPathFileAccessError);
  EXPECT_TRUE(machine.Exists("BITS.TXT"));
}

TEST(TextFilesWriting, CloseOfANumberNotOpenDoesNothing) {
  TestMachine machine;
  // 1, 7 and 255 are simply not open, while 0 is a number that OpenReplacement refuses with an
  // error. Closing raises nothing for any of the six, so clean-up code can call it without
  // checking first.
  for (const int number : {1, 7, 255, 0, 256, -1}) machine.files.CloseFile(number);
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

TEST(TextFilesWriting, ReplacementLeavesTheTargetUntilCommitted) {
  TestMachine machine;
  machine.WriteFile("CATLOG.CFG", "old\r\n");
  // A mode set on purpose, so that the check at the end can tell whether the new file took over
  // the old one's permissions.
  std::filesystem::permissions(machine.HostPath("CATLOG.CFG"), std::filesystem::perms(0640));
  machine.files.OpenReplacement(1, "catlog.cfg");
  // 2002 bytes with the line end, more than three 512-byte buffers, so the target is shown to stay
  // untouched even after whole buffers have been filled.
  machine.files.WriteText(1, std::string(2000, 'n'), LineEnd::Yes);
  EXPECT_EQ(machine.ReadFile("CATLOG.CFG"), "old\r\n");
  machine.files.CommitReplacement(1);
  EXPECT_EQ(machine.ReadFile("CATLOG.CFG"), std::string(2000, 'n') + "\r\n");
  EXPECT_EQ(std::filesystem::status(machine.HostPath("CATLOG.CFG")).permissions(),
            std::filesystem::perms(0640));
  // Nothing else is left in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine.root),
                          std::filesystem::directory_iterator()),
            1);
  // The number is free again.
  machine.files.OpenFile(1, "CATLOG.CFG", FileMode::ForInput);
}

// A replacement takes effect through CommitReplacement alone. Both ways of closing throw the new
// bytes away and leave no second entry in the directory.
TEST(TextFilesWriting, ReplacementClosedWithoutCommitIsDropped) {
  for (const bool close_all : {false, true}) {
    TestMachine machine;
    machine.WriteFile("CATLOG.CFG", "old\r\n");
    machine.files.OpenReplacement(1, "CATLOG.CFG");
    machine.files.WriteText(1, "new", LineEnd::Yes);
    if (close_all) {
      machine.files.CloseAllFiles();
    } else {
      machine.files.CloseFile(1);
    }
    EXPECT_EQ(machine.ReadFile("CATLOG.CFG"), "old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine.root),
                            std::filesystem::directory_iterator()),
              1);
  }
}

TEST(TextFilesWriting, ReplacementOfANewFileCreatesIt) {
  TestMachine machine;
  machine.MakeDirectory("pcb");
  machine.files.OpenReplacement(2, "C:\\PCB\\KELVOR.DAT");
  machine.files.WriteText(2, "C:\\PCB\\CNAMES", LineEnd::Yes);
  machine.files.CommitReplacement(2);
  // The DOS path is in capitals, yet the file landed in the existing host directory "pcb" instead
  // of a new "PCB"; the new file itself has the capitals of the name given.
  EXPECT_EQ(machine.ReadFile("pcb/KELVOR.DAT"), "C:\\PCB\\CNAMES\r\n");
}

TEST(TextFilesWriting, ReplacementFailsWhereOutputWould) {
  TestMachine machine;
  machine.WriteFile("OPEN.CFG", "x");
  machine.MakeDirectory("LISTS");
  machine.files.OpenFile(3, "OPEN.CFG", FileMode::ForAppend);
  // A file open for reading can be replaced: it is read to make the new one.
  machine.WriteFile("READ.CFG", "x");
  machine.files.OpenFile(4, "READ.CFG", FileMode::ForInput);
  // ErrorOf gives 0 when nothing was raised, so this replacement stays open under number 5 until
  // CloseAllFiles drops it.
  EXPECT_EQ(ErrorOf([&] { machine.files.OpenReplacement(5, "read.cfg"); }), 0);
  machine.WriteFile("RO.CFG", "x");
  std::filesystem::permissions(machine.HostPath("RO.CFG"), std::filesystem::perms::owner_read);
  struct Case {
    const char* name;
    int error;
  };
  const Case cases[] = {
      {"NODIR\\NEW.CFG", error::kPathNotFound}, {"RO.CFG", error::kPathFileAccessError},
      {"LISTS", error::kPathFileAccessError},   {"A|B.CFG", error::kBadFileName},
      {"", error::kBadFileNameOrNumber},        {"open.cfg", error::kFileAlreadyOpen}};
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { machine.files.OpenReplacement(1, c.name); }), c.error) << c.name;
  }
  // Here it is the number that is taken, since 3 still holds OPEN.CFG; the name NEW.CFG is free.
  EXPECT_EQ(ErrorOf([&] { machine.files.OpenReplacement(3, "NEW.CFG"); }), error::kFileAlreadyOpen);
  EXPECT_EQ(ErrorOf([&] { machine.files.OpenReplacement(0, "NEW.CFG"); }),
            error::kBadFileNameOrNumber);
  machine.files.CloseAllFiles();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine.root),
                          std::filesystem::directory_iterator()),
            4);
}

// With the NUL device there is no file to replace, so the commit must succeed without creating an
// entry in the directory.
TEST(TextFilesWriting, ReplacementOfNulSwallowsEverything) {
  TestMachine machine;
  machine.files.OpenReplacement(1, "NUL");
  machine.files.WriteText(1, "gone", LineEnd::Yes);
  machine.files.CommitReplacement(1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine.root),
                          std::filesystem::directory_iterator()),
            0);
}

}  // namespace
}  // namespace kelvor
