// Every failure of the text files with its error number, on real files and on
// a host file system that fails where a test tells it to. After a failure
// nothing else has happened: no file written, the number still free.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "console/error.h"
#include "program/program.h"
#include "support/error_of.h"
#include "support/faulty_host_file_system.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

// The names in the machine's root, sorted.
std::vector<std::string> Names(const TestMachine& machine) {
  // Only the root's own entries are listed, not those in subdirectories. The directory iterator
  // has no fixed order, so the names are sorted to let two listings be compared with ==.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(machine.root))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct OpenCase {
  const char* name;
  FileMode mode;
  int error;
};

TEST(TextFilesErrors, OpenFileFailures) {
  // clang-format off
  const OpenCase cases[] = {
    {"", FileMode::ForInput, error::kBadFileNameOrNumber},
    {"A\"B", FileMode::ForOutput, error::kBadFileName},
    {"A*B", FileMode::ForOutput, error::kBadFileName},
    {"A?B", FileMode::ForInput, error::kBadFileName},
    {"A<B", FileMode::ForAppend, error::kBadFileName},
    {"A>B", FileMode::ForOutput, error::kBadFileName},
    {"A|B", FileMode::ForOutput, error::kBadFileName},
    {"A\tB", FileMode::ForOutput, error::kBadFileName},
    {"DIR\\A\x01", FileMode::ForOutput, error::kBadFileName},
    {"MISSING.TXT", FileMode::ForInput, error::kFileNotFound},
    {"NODIR\\NEW.TXT", FileMode::ForOutput, error::kPathNotFound},
    {"NODIR\\OLD.TXT", FileMode::ForInput, error::kPathNotFound},
    {"C:\\NODIR\\SUB\\X", FileMode::ForAppend, error::kPathNotFound},
    {"FILE.TXT\\NEW.TXT", FileMode::ForOutput, error::kPathNotFound},  // a file used as a directory
    {"FILE.TXT\\NEW.TXT", FileMode::ForInput, error::kPathNotFound},
    {"DIR", FileMode::ForInput, error::kPathFileAccessError},          // a directory
    {"DIR", FileMode::ForOutput, error::kPathFileAccessError},
    {"DIR\\", FileMode::ForAppend, error::kPathFileAccessError},
    {"\\", FileMode::ForInput, error::kPathFileAccessError},
    {"RO.TXT", FileMode::ForOutput, error::kPathFileAccessError},      // read-only
    {"RO.TXT", FileMode::ForAppend, error::kPathFileAccessError},
    {"DANGLING", FileMode::ForInput, error::kFileNotFound},            // a link to nothing
    {"DANGLING", FileMode::ForOutput, error::kPathFileAccessError},
    {"DANGLING", FileMode::ForAppend, error::kPathFileAccessError},
    {"PIPE", FileMode::ForInput, error::kPathFileAccessError},         // not a file
    {"Q:X.TXT", FileMode::ForOutput, error::kPathNotFound},            // no such drive
    {"A:X.TXT", FileMode::ForInput, error::kPathNotFound},             // no disk
  };
  // clang-format on
  for (const OpenCase& c : cases) {
    // A new machine for each case keeps the open at the end of the loop, and anything a case
    // changed, out of the next one.
    TestMachine machine;
    machine.WriteFile("FILE.TXT", "x");
    machine.MakeDirectory("DIR");
    machine.WriteFile("RO.TXT", "old");
    std::filesystem::permissions(machine.HostPath("RO.TXT"), std::filesystem::perms::owner_read);
    // The target NOWHERE does not exist. Reading finds no file, while writing must be refused; the
    // comparison of names below would show a NOWHERE created through the link.
    std::filesystem::create_symlink(machine.HostPath("NOWHERE"), machine.HostPath("DANGLING"));
    // The pipe has no writer, and a plain open for reading would block until one came, so a
    // mistake in this case can show as a hang instead of a wrong number.
    ASSERT_EQ(::mkfifo(machine.HostPath("PIPE").c_str(), 0600), 0);
    // Taken after all the set-up, so any difference later comes from the failed open.
    const std::vector<std::string> before = Names(machine);
    EXPECT_EQ(ErrorOf([&] { machine.files.OpenFile(1, c.name, c.mode); }), c.error) << c.name;
    EXPECT_EQ(Names(machine), before) << c.name;
    // Opening for output empties a file, so "old" shows that the refusal comes before any
    // truncation.
    EXPECT_EQ(machine.ReadFile("RO.TXT"), "old");
    EXPECT_EQ(machine.dos.OpenHandleCount(), 0) << c.name;
    // The number stayed free.
    machine.files.OpenFile(1, "FILE.TXT", FileMode::ForInput);
  }
}

TEST(TextFilesErrors, FileNumbers) {
  TestMachine machine;
  machine.WriteFile("A.TXT", "x");
  // Valid numbers run from 1 to 255; 0 and 256 lie just outside, and the next line opens both ends
  // of the range.
  for (const int number : {0, 256, -1, 1000})
    EXPECT_EQ(ErrorOf([&] { machine.files.OpenFile(number, "A.TXT", FileMode::ForInput); }),
              error::kBadFileNameOrNumber)
        << number;
  for (const int number : {1, 255}) machine.files.OpenFile(number, "A.TXT", FileMode::ForInput);
  // Operations on a number that is not open.
  EXPECT_EQ(ErrorOf([&] { machine.files.ReadLine(2); }), error::kBadFileNameOrNumber);
  EXPECT_EQ(ErrorOf([&] { machine.files.WriteText(0, "x", LineEnd::No); }),
            error::kBadFileNameOrNumber);
  // A number out of range gives the same error as a valid number that is not open, like the 2
  // above.
  EXPECT_EQ(ErrorOf([&] { machine.files.AtEndOfFile(300); }), error::kBadFileNameOrNumber);
  EXPECT_EQ(ErrorOf([&] { machine.files.SetFilePosition(3, 1); }), error::kBadFileNameOrNumber);
  EXPECT_EQ(ErrorOf([&] { machine.files.CommitReplacement(4); }), error::kBadFileNameOrNumber);
  // Writing to a file opened for input.
  EXPECT_EQ(ErrorOf([&] { machine.files.WriteText(1, "x", LineEnd::Yes); }), error::kBadFileMode);
  // The mode is checked at the write itself, not left to the close, although so short a text would
  // only be buffered.
  EXPECT_EQ(ErrorOf([&] { machine.files.WriteInteger(255, 5, LineEnd::Yes); }),
            error::kBadFileMode);
  EXPECT_EQ(machine.ReadFile("A.TXT"), "x");
}

TEST(TextFilesErrors, AlreadyOpen) {
  TestMachine machine;
  machine.MakeDirectory("sub");
  machine.WriteFile("sub/catlog.cfg", "x");
  // The host names are lower case and the DOS name is upper case, so the file has to be found
  // without regard to case before later opens can be recognised as the same file.
  machine.files.OpenFile(1, "C:\\SUB\\CATLOG.CFG", FileMode::ForInput);
  // The same number again.
  EXPECT_EQ(ErrorOf([&] { machine.files.OpenFile(1, "OTHER.TXT", FileMode::ForOutput); }),
            error::kFileAlreadyOpen);
  // The same file under another name, for writing.
  machine.files.ChangeDirectory("SUB");
  // Three routes to the open file: from the current directory SUB, from the root, and through the
  // drive letter with that drive's current directory.
  for (const char* name : {"catlog.cfg", "\\sub\\CATLOG.CFG", "C:CATLOG.CFG"}) {
    for (const FileMode mode : {FileMode::ForOutput, FileMode::ForAppend}) {
      EXPECT_EQ(ErrorOf([&] { machine.files.OpenFile(2, name, mode); }), error::kFileAlreadyOpen)
          << name;
    }
  }
  // For reading it may be open twice.
  machine.files.OpenFile(2, "catlog.cfg", FileMode::ForInput);
  // Still "x": the refused opens for output did not empty the file.
  EXPECT_EQ(machine.files.ReadLine(2), "x");
  // The open under the busy number 1 failed before it created anything.
  EXPECT_FALSE(machine.Exists("OTHER.TXT"));
}

TEST(TextFilesErrors, HostRefusalsHaveTheirNumbers) {
  struct Case {
    const char* what;
    HostCall call;
    // The errno that the chosen host call fails with. Several can share one error number, as
    // EMFILE and ENFILE both become kTooManyFiles.
    int host_error;
    FileMode mode;
    int error;
  };
  // clang-format off
  const Case cases[] = {
    {"refused", HostCall::Open, EACCES, FileMode::ForInput, error::kPathFileAccessError},
    {"read-only", HostCall::CanWrite, EACCES, FileMode::ForOutput, error::kPathFileAccessError},
    {"read-only file system", HostCall::Open, EROFS, FileMode::ForAppend, error::kPathFileAccessError},
    {"busy", HostCall::Open, ETXTBSY, FileMode::ForOutput, error::kPermissionDenied},
    {"no handle", HostCall::Open, EMFILE, FileMode::ForInput, error::kTooManyFiles},
    {"no handle anywhere", HostCall::Open, ENFILE, FileMode::ForInput, error::kTooManyFiles},
  };
  // clang-format on
  for (const Case& c : cases) {
    FaultyHostFileSystem host(dos::RealHostFileSystem());
    TestMachine machine(host);
    machine.WriteFile("F.TXT", "old");
    host.Fail(c.call, c.host_error, "F.TXT");
    EXPECT_EQ(ErrorOf([&] { machine.files.OpenFile(1, "F.TXT", c.mode); }), c.error) << c.what;
    host.Heal();
    // In the cases that open for output, the old text proves that nothing was truncated before the
    // refusal.
    EXPECT_EQ(machine.ReadFile("F.TXT"), "old") << c.what;
    EXPECT_EQ(machine.dos.OpenHandleCount(), 0) << c.what;
  }
}

TEST(TextFilesErrors, NoRoomForANewEntryIsTooManyFiles) {
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  TestMachine machine(host);
  // The same ENOSPC has two meanings: on an open there is no room for the directory entry, which
  // gives kTooManyFiles, while on a write it gives kDiskFull.
  host.Fail(HostCall::Open, ENOSPC);
  EXPECT_EQ(ErrorOf([&] { machine.files.OpenFile(1, "NEW.TXT", FileMode::ForOutput); }),
            error::kTooManyFiles);
  EXPECT_FALSE(machine.Exists("NEW.TXT"));
}

TEST(TextFilesErrors, DiskFullClosesTheFile) {
  struct Case {
    const char* what;
    bool short_write;
    int write_error;
  };
  const Case cases[] = {{"ENOSPC", false, ENOSPC}, {"quota", false, EDQUOT}, {"short", true, 0}};
  for (const Case& c : cases) {
    FaultyHostFileSystem host(dos::RealHostFileSystem());
    TestMachine machine(host);
    machine.files.OpenFile(1, "OUT.TXT", FileMode::ForOutput);
    machine.files.WriteText(1, std::string(600, 'a'), LineEnd::No);  // one buffer out
    if (c.short_write) {
      // The disk takes part of the buffer, then nothing more.
      host.LimitWrites(100);
      // The fault starts with the second write. The first takes at most 100 bytes, so the writer
      // has to carry on after a short count and then report that the rest did not fit.
      host.Fail(HostCall::Write, ENOSPC, "", 2);
    } else {
      host.Fail(HostCall::Write, c.write_error);
    }
    // Another 600 bytes are more than the buffer can hold back, so the error comes from this call
    // and not only from a later close.
    EXPECT_EQ(ErrorOf([&] { machine.files.WriteText(1, std::string(600, 'b'), LineEnd::No); }),
              error::kDiskFull)
        << c.what;
    // The file is closed: its number is free, its handle gone.
    EXPECT_EQ(ErrorOf([&] { machine.files.WriteText(1, "x", LineEnd::No); }),
              error::kBadFileNameOrNumber)
        << c.what;
    EXPECT_EQ(machine.dos.OpenHandleCount(), 0) << c.what;
    host.Heal();
    // Opening under number 1 again would fail with kFileAlreadyOpen if the failed write had kept
    // it.
    machine.files.OpenFile(1, "OUT.TXT", FileMode::ForInput);
  }
}

// A real short write: the kernel refuses to let a file grow past the
// process's file size limit (EFBIG), as a full disk refuses a new block.
class FileSizeLimit {
 public:
  // SIGXFSZ has to be ignored before the limit is lowered, since its default action ends the
  // process; when ignored, the write fails with EFBIG instead. The initializer runs before the
  // body, which gives that order, and keeps the old handler for the destructor.
  explicit FileSizeLimit(rlim_t bytes) : old_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without special rights.
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undone in reverse order: the limit goes back first, so the signal is never live again while
  // the low limit still holds.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

TEST(TextFilesErrors, ARealFullDisk) {
  TestMachine machine;
  machine.WriteFile("CATLOG.CFG", "old\r\n");
  {
    // The limit applies to the whole process, so it lives in a block of its own and is lifted
    // before the checks that follow.
    FileSizeLimit limit(1000);
    machine.files.OpenFile(1, "OUT.TXT", FileMode::ForOutput);
    EXPECT_EQ(ErrorOf([&] { machine.files.WriteText(1, std::string(3000, 'a'), LineEnd::Yes); }),
              error::kDiskFull);
    EXPECT_EQ(ErrorOf([&] { machine.files.WriteText(1, "x", LineEnd::No); }),
              error::kBadFileNameOrNumber);  // closed
    // A replacement that does not fit leaves the old file whole.
    machine.files.OpenReplacement(2, "CATLOG.CFG");
    // Write and commit stand together because either may be the one to meet the limit; what counts
    // is that the replacement as a whole fails with kDiskFull.
    EXPECT_EQ(ErrorOf([&] {
                machine.files.WriteText(2, std::string(3000, 'n'), LineEnd::Yes);
                machine.files.CommitReplacement(2);
              }),
              error::kDiskFull);
  }
  // Of the 3002 bytes, text and line end, exactly the 1000 that fit stay in the file: a failed
  // write closes an output file but does not delete it.
  EXPECT_EQ(machine.ReadFile("OUT.TXT"), std::string(1000, 'a'));
  EXPECT_EQ(machine.ReadFile("CATLOG.CFG"), "old\r\n");
  // The failed replacement leaves no extra file beside the old one.
  EXPECT_EQ(Names(machine), (std::vector<std::string>{"CATLOG.CFG", "OUT.TXT"}));
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

TEST(TextFilesErrors, DiskFullAtTheCloseStillFrees) {
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  TestMachine machine(host);
  machine.files.OpenFile(1, "OUT.TXT", FileMode::ForOutput);
  machine.files.WriteText(1, "pending", LineEnd::Yes);
  // Set only now, while the 9 bytes of "pending" and its line end are still buffered, so that
  // CloseFile is the call that meets the full disk.
  host.Fail(HostCall::Write, ENOSPC);
  EXPECT_EQ(ErrorOf([&] { machine.files.CloseFile(1); }), error::kDiskFull);
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
  machine.files.CloseFile(1);  // not open any more: nothing to do
}

TEST(TextFilesErrors, ReplacementOnAFullDiskKeepsTheOldFile) {
  // One run for each stage at which a commit can fail: sending out the text, syncing it, and
  // renaming it over the old file.
  for (const HostCall failing : {HostCall::Write, HostCall::Sync, HostCall::Rename}) {
    FaultyHostFileSystem host(dos::RealHostFileSystem());
    TestMachine machine(host);
    machine.WriteFile("CATLOG.CFG", "old\r\n");
    machine.files.OpenReplacement(1, "CATLOG.CFG");
    machine.files.WriteText(1, std::string(300, 'n'), LineEnd::Yes);
    // Set after WriteText so that CommitReplacement is the call that meets it.
    host.Fail(failing, ENOSPC);
    // Any error number will do here; the rule under test is what is left on disk afterwards.
    EXPECT_NE(ErrorOf([&] { machine.files.CommitReplacement(1); }), 0);
    host.Heal();
    EXPECT_EQ(machine.ReadFile("CATLOG.CFG"), "old\r\n");
    EXPECT_EQ(Names(machine), std::vector<std::string>{"CATLOG.CFG"});
    EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
  }
}

TEST(TextFilesErrors, ReadAndWriteFaults) {
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  TestMachine machine(host);
  machine.WriteFile("IN.TXT", "line\r\n");
  machine.files.OpenFile(1, "IN.TXT", FileMode::ForInput);
  // The last two arguments confine the fault to one call, beginning with the first. Unlike a
  // failed write, a failed read leaves the file open and its position where it was, so the same
  // line can be read again.
  host.Fail(HostCall::Read, EIO, "IN.TXT", 1, 1);
  EXPECT_EQ(ErrorOf([&] { machine.files.ReadLine(1); }), error::kPathFileAccessError);
  EXPECT_EQ(machine.files.ReadLine(1), "line");  // the next try reads again

  machine.files.OpenFile(2, "OUT.TXT", FileMode::ForOutput);
  machine.files.WriteText(2, "x", LineEnd::Yes);
  // EIO on a write is reported as kPathFileAccessError, where ENOSPC would give kDiskFull.
  host.Fail(HostCall::Write, EIO, "OUT.TXT", 1, 1);
  EXPECT_EQ(ErrorOf([&] { machine.files.CloseFile(2); }), error::kPathFileAccessError);
}

TEST(TextFilesErrors, Devices) {
  TestMachine machine;
  machine.MakeDirectory("SUB");
  // NUL, with any extension, in any directory: empty to read, swallows writes.
  for (const char* name : {"NUL", "nul.txt", "SUB\\NUL", "C:\\NUL.CFG"}) {
    machine.files.OpenFile(1, name, FileMode::ForInput);
    EXPECT_EQ(machine.files.AtEndOfFile(1), -1) << name;
    EXPECT_EQ(ErrorOf([&] { machine.files.ReadLine(1); }), error::kInputPastEndOfFile) << name;
    machine.files.CloseFile(1);
    machine.files.OpenFile(1, name, FileMode::ForOutput);
    machine.files.OpenFile(2, name, FileMode::ForAppend);  // a device is never "open twice"
    // 2000 characters are more than one buffer, so output is sent to the device before the close
    // as well.
    machine.files.WriteText(1, std::string(2000, 'x'), LineEnd::Yes);
    machine.files.CloseFile(1);
    machine.files.CloseFile(2);
  }
  for (const char* name : {"CON", "AUX", "PRN", "LPT1", "lpt3.txt", "COM1", "COM4", "SUB\\PRN"}) {
    machine.files.OpenFile(1, name, FileMode::ForInput);
    // Opening these devices succeeds; the error comes only with the first real transfer.
    EXPECT_EQ(ErrorOf([&] { machine.files.ReadLine(1); }), error::kDeviceIoError) << name;
    machine.files.CloseFile(1);
    machine.files.OpenFile(1, name, FileMode::ForOutput);
    machine.files.WriteText(1, "x", LineEnd::Yes);
    // The "x" was only buffered, so the device's error comes at the close. That close must still
    // free number 1, or the open for the next name would fail.
    EXPECT_EQ(ErrorOf([&] { machine.files.CloseFile(1); }), error::kDeviceIoError) << name;
  }
  // Names such as nul.txt and lpt3.txt were taken as devices despite their extensions, so no file
  // of that name was created in the root.
  EXPECT_EQ(Names(machine), std::vector<std::string>{"SUB"});
}

TEST(TextFilesErrors, ChangeDirectory) {
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  TestMachine machine(host);
  machine.MakeDirectory("bbs/lists");
  machine.MakeDirectory("locked");
  machine.WriteFile("FILE.TXT", "x");
  // The fault goes by the host's name, in lower case as on disk, while the case below asks for
  // LOCKED.
  host.Fail(HostCall::CanEnterDirectory, EACCES, "locked");
  struct Case {
    const char* path;
    int error;
  };
  const Case cases[] = {{"NODIR", error::kPathNotFound},    {"BBS\\NODIR", error::kPathNotFound},
                        {"FILE.TXT", error::kPathNotFound}, {"Q:\\", error::kPathNotFound},
                        {"A:\\", error::kPathNotFound},     {"LOCKED", error::kPathFileAccessError},
                        {"..", error::kPathNotFound},       {"BBS\\LISTS", 0}};
  for (const Case& c : cases) {
    // Each case starts from the root. For ".." this matters: there is nothing above the root to go
    // to, so it has to fail.
    machine.dos.ChangeDirectory("C:\\");
    EXPECT_EQ(ErrorOf([&] { machine.files.ChangeDirectory(c.path); }), c.error) << c.path;
    // CurrentDirectory takes a drive number, 2 for C:, and gives the path without its leading
    // backslash, so the root is an empty string. The one success yields BBS\LISTS in upper case
    // although the host directories are lower case.
    EXPECT_EQ(machine.dos.CurrentDirectory(2), c.error == 0 ? "BBS\\LISTS" : "") << c.path;
    EXPECT_EQ(machine.dos.CurrentDrive(), 2) << c.path;
  }
}

TEST(TextFilesErrors, ErrorTrapCatchesAFailedChangeDirectory) {
  TestMachine machine;
  machine.MakeDirectory("BBS");
  machine.files.ChangeDirectory("BBS");
  machine.WriteFile("BBS/A.TXT", "first\r\nsecond\r\n");
  machine.files.OpenFile(2, "A.TXT", FileMode::ForInput);
  EXPECT_EQ(machine.files.ReadLine(2), "first");
  Program& program = machine.program();
  program.ErrorFlag = 0;
  // ErrorTrap catches the ProgramError and sets ErrorFlag to -1, so the test goes on after the
  // failed step.
  ErrorTrap(program, [&] { machine.files.ChangeDirectory("C:\\NOWHERE"); });
  EXPECT_EQ(program.ErrorFlag, -1);
  // Nothing else changed: the directory, the drive, the open file.
  EXPECT_EQ(machine.dos.CurrentDirectory(2), "BBS");
  EXPECT_EQ(machine.dos.CurrentDrive(), 2);
  // The file was opened by a relative name, and its read position survives the failed change of
  // directory.
  EXPECT_EQ(machine.files.ReadLine(2), "second");
  program.ErrorFlag = 0;
  // A trapped step that succeeds leaves the flag at the 0 set just before, and its change of
  // directory takes effect.
  ErrorTrap(program, [&] { machine.files.ChangeDirectory("\\"); });
  EXPECT_EQ(program.ErrorFlag, 0);
  EXPECT_EQ(machine.dos.CurrentDirectory(2), "");
}

TEST(TextFilesErrors, ChangeDirectoryKeepsTheCurrentDrive) {
  TestMachine machine;
  const std::filesystem::path other = MakeTemporaryDirectory();
  std::filesystem::create_directories(other / "data");
  // The test needs a second drive, so it builds its own Dos with C: and E: on separate host
  // directories, and its own TextFiles on top, in place of the machine's.
  dos::DriveSettings drives;
  drives.mounts['C'] = machine.root.string();
  drives.mounts['E'] = other.string();
  dos::Dos dos(dos::RealHostFileSystem(), drives, machine.root.string());
  TextFiles files(dos);
  files.ChangeDirectory("E:\\DATA");
  // Each drive has its own current directory. Changing that of E: does not make E: the current
  // drive, which stays 2, C:.
  EXPECT_EQ(dos.CurrentDrive(), 2);
  // Drives are numbered from A: as 0, so E: is 4.
  EXPECT_EQ(dos.CurrentDirectory(4), "DATA");
  // The new current directory of E: is where E:NAME now goes.
  files.OpenFile(1, "E:NEW.TXT", FileMode::ForOutput);
  files.CloseFile(1);
  EXPECT_TRUE(std::filesystem::exists(other / "data" / "NEW.TXT"));
  // This directory lies outside the machine's root, so the test removes it itself.
  std::filesystem::remove_all(other);
}

TEST(TextFilesErrors, AreReportedAtTheCallersStep) {
  TestMachine machine;
  // Declared outside the try block because the handler needs it too.
  std::source_location step;
  try {
    // Must stay on the line directly above the call: the handler expects the error at this line
    // plus 1, so even a comment or blank line between the two would break the test.
    step = std::source_location::current();
    machine.files.OpenFile(1, "MISSING.DAT", FileMode::ForInput);
    FAIL() << "no error";
  } catch (const ProgramError& failure) {
    EXPECT_EQ(failure.Number(), error::kFileNotFound);
    // The location must be that of the caller's OpenFile line, not one inside the text files.
    EXPECT_EQ(failure.Where().line(), step.line() + 1);
    EXPECT_STREQ(failure.Where().file_name(), step.file_name());
  }
  machine.WriteFile("ONE.TXT", "A\r\n");
  machine.files.OpenFile(2, "ONE.TXT", FileMode::ForInput);
  // Uses up the only line, so the next ReadLine has nothing left and fails.
  machine.files.ReadLine(2);
  try {
    // Again tied to the very next line, this time for an error that comes from a read.
    step = std::source_location::current();
    machine.files.ReadLine(2);
    FAIL() << "no error";
  } catch (const ProgramError& failure) {
    EXPECT_EQ(failure.Number(), error::kInputPastEndOfFile);
    EXPECT_EQ(failure.Where().line(), step.line() + 1);
  }
}

}  // namespace
}  // namespace kelvor
