// Host failures that share an error number with others (a read-only file
// system and a refused permission are both error 75) are told apart on the
// stderr line by the host's own reason, with what to do about it.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "support/case_names.h"
#include "support/faulty_host_file_system.h"
#include "support/raised_cause.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

// Makes one host call fail with a chosen errno while a text-file operation runs, then compares the
// raised error number and the whole stderr line with the expected ones. Each table entry pairs the
// failing call with a step that reaches it, and the parameterized test runs that step on a machine
// built over the faulty host. Two further tests check the opposite danger, a reason reported where
// it does not belong: one left over from an earlier operation, and one that belongs to another
// name in the same directory. The order matters throughout: files are laid down first, then the
// fault is set, then the step runs.
struct FaultCase {
  std::string name;
  HostCall call;
  int host_error;
  // Runs inside RaisedBy, so everything that may raise the expected error has to happen in here.
  // The steps open number 1 for writing and number 2 for reading.
  std::function<void(TextFiles&)> step;
  // The number depends on the call as well as on host_error: ENOSPC gives kDiskFull from Write but
  // kTooManyFiles from Open, while the reason in the line stays "the disk is full".
  int error;
  // The stderr line, with <C> for drive C:'s host directory.
  std::string line;
};

// Goes through open, write and close so that cases failing Write and cases failing Close can share
// it. An error from one call skips the rest, which leaves file 1 open.
void WriteOneLineTo(TextFiles& files, std::string_view name) {
  files.OpenFile(1, name, FileMode::ForOutput);
  files.WriteText(1, "line", LineEnd::Yes);
  // Without this the case that fails HostCall::Close would end before its fault is met.
  files.CloseFile(1);
}

// Holds no state; TEST_P needs a class to carry the parameter. The plain TESTs below share only
// its name and derive from ::testing::Test, while the table's cases run as the suite
// Cases/HostFaultCause.
class HostFaultCause : public ::testing::TestWithParam<FaultCase> {};

TEST_P(HostFaultCause, NamesTheHostsReason) {
  const FaultCase& c = GetParam();
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  // Declared after the host it works on, so it is also destroyed before it.
  TestMachine machine(host);
  // The append, delete and read cases need an existing file; the others use NEW.CFG, which must
  // not exist yet.
  machine.WriteFile("OLD.CFG", "old\r\n");
  host.Fail(c.call, c.host_error);
  const RaisedError raised = RaisedBy([&] { c.step(machine.files); });
  EXPECT_EQ(raised.number, c.error);
  // The root differs from machine to machine, so the expected line is completed here: with the
  // root /tmp/m, "<C>/NEW.CFG" becomes "/tmp/m/NEW.CFG".
  EXPECT_EQ(raised.line, OnDriveC(c.line, machine.root));
}

// A line is put together from the host path, the reason, the operation in brackets and the advice.
// EROFS from Open, CanWrite and Remove therefore differs only in the file and the brackets: "open
// for writing", "open for appending", "delete".
INSTANTIATE_TEST_SUITE_P(
    Cases, HostFaultCause,
    ::testing::Values(
        FaultCase{"read-only file system at the open", HostCall::Open, EROFS,
                  [](TextFiles& files) { files.OpenFile(1, "NEW.CFG", FileMode::ForOutput); },
                  error::kPathFileAccessError,
                  "kelvor: <C>/NEW.CFG: read-only file system (open for writing); mount it "
                  "read-write, or choose a file on a disk that can be written"},
        FaultCase{"read-only file system at the write check", HostCall::CanWrite, EROFS,
                  [](TextFiles& files) { files.OpenFile(1, "OLD.CFG", FileMode::ForAppend); },
                  error::kPathFileAccessError,
                  "kelvor: <C>/OLD.CFG: read-only file system (open for appending); mount it "
                  "read-write, or choose a file on a disk that can be written"},
        FaultCase{"read-only file system at a delete", HostCall::Remove, EROFS,
                  [](TextFiles& files) { files.DeleteFiles("OLD.CFG"); },
                  error::kPathFileAccessError,
                  "kelvor: <C>/OLD.CFG: read-only file system (delete); mount it read-write, or "
                  "choose a file on a disk that can be written"},
        FaultCase{"no space", HostCall::Write, ENOSPC,
                  [](TextFiles& files) { WriteOneLineTo(files, "NEW.CFG"); }, error::kDiskFull,
                  "kelvor: <C>/NEW.CFG: the disk is full (write); free some space on that disk"},
        FaultCase{"no space for a new entry", HostCall::Open, ENOSPC,
                  [](TextFiles& files) { files.OpenFile(1, "NEW.CFG", FileMode::ForOutput); },
                  error::kTooManyFiles,
                  "kelvor: <C>/NEW.CFG: the disk is full (open for writing); free some space on "
                  "that disk"},
        FaultCase{"quota", HostCall::Write, EDQUOT,
                  [](TextFiles& files) { WriteOneLineTo(files, "NEW.CFG"); }, error::kDiskFull,
                  "kelvor: <C>/NEW.CFG: your disk quota is used up (write); remove some of your "
                  "files on that disk, or ask for a larger quota"},
        // A full disk to DOS, but no disk is full: the process may not make
        // a file that large.
        FaultCase{"file-size limit", HostCall::Write, EFBIG,
                  [](TextFiles& files) { WriteOneLineTo(files, "NEW.CFG"); }, error::kDiskFull,
                  "kelvor: <C>/NEW.CFG: the file-size limit (ulimit -f) was reached (write); "
                  "raise it (ulimit -f) and try again"},
        FaultCase{"input/output error while reading", HostCall::Read, EIO,
                  [](TextFiles& files) {
                    // The open belongs to the step, but the expected line says "(read)": the
                    // failure must be reported as one of reading, not of opening.
                    files.OpenFile(2, "OLD.CFG", FileMode::ForInput);
                    files.ReadLine(2);
                  },
                  error::kPathFileAccessError,
                  "kelvor: <C>/OLD.CFG: input/output error (read); the disk or its connection "
                  "failed: check it (dmesg), then try again"},
        FaultCase{"input/output error at the close", HostCall::Close, EIO,
                  [](TextFiles& files) { WriteOneLineTo(files, "NEW.CFG"); },
                  error::kPathFileAccessError,
                  "kelvor: <C>/NEW.CFG: input/output error (close); the disk or its connection "
                  "failed: check it (dmesg), then try again"},
        FaultCase{"name too long", HostCall::Open, ENAMETOOLONG,
                  [](TextFiles& files) { files.OpenFile(1, "NEW.CFG", FileMode::ForOutput); },
                  error::kBadFileName,
                  "kelvor: <C>/NEW.CFG: name too long (open for writing); choose a shorter path"},
        FaultCase{"link loop", HostCall::Open, ELOOP,
                  [](TextFiles& files) { files.OpenFile(2, "OLD.CFG", FileMode::ForInput); },
                  error::kPathFileAccessError,
                  "kelvor: <C>/OLD.CFG: too many levels of symbolic links (open for reading); a "
                  "symbolic link on the way leads back to itself: mend or remove it"},
        // A refused permission keeps its own words.
        FaultCase{"permission refused", HostCall::Open, EACCES,
                  [](TextFiles& files) { files.OpenFile(1, "NEW.CFG", FileMode::ForOutput); },
                  error::kPathFileAccessError,
                  "kelvor: <C>/NEW.CFG: access refused (open for writing); check that it is no "
                  "directory, not read-only, and that you may write in its directory"}),
    LabelledCaseName());

// A fault of an earlier operation says nothing about a later one.
TEST(HostFaultCause, IsForgottenByTheNextOperation) {
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  TestMachine machine(host);
  host.Fail(HostCall::Open, EROFS, "", 1, 1);
  // This failure has to happen, or there would be no earlier reason that the next operation could
  // wrongly repeat.
  EXPECT_THROW(machine.files.OpenFile(1, "NEW.CFG", FileMode::ForOutput), ProgramError);
  // A directory cannot be opened for output, so the second open fails for a cause of its own.
  machine.MakeDirectory("DIR");
  const RaisedError raised =
      RaisedBy([&] { machine.files.OpenFile(1, "DIR", FileMode::ForOutput); });
  // Without an error there would be no reason to look at, and the search below would pass without
  // testing anything.
  ASSERT_NE(raised.number, 0) << "no error";
  EXPECT_EQ(raised.line.find("read-only file system"), std::string::npos) << raised.line;
}

// The faults of other names in a directory that a look-up lists (a link
// that leads to itself) are no reason of this name's failure.
TEST(HostFaultCause, LeavesOutTheFaultsOfOtherNames) {
  TestMachine machine;
  // The target is relative and so resolved in the link's own directory: LOOP leads to LOOP, and
  // following it gives a real ELOOP without a faulty host.
  std::filesystem::create_symlink("LOOP", machine.HostPath("LOOP"));
  machine.WriteFile("FILE.TXT", "x");
  // None of these exists, whether spelled in upper case, in lower case or in the short form with
  // ~1, so each open fails while LOOP lies in the same directory.
  for (const char* name : {"MISSING.TXT", "missing.txt", "MISSIN~1.TXT"}) {
    const RaisedError raised =
        RaisedBy([&] { machine.files.OpenFile(2, name, FileMode::ForInput); });
    ASSERT_NE(raised.number, 0) << "no error for " << name;
    EXPECT_EQ(raised.line.find("symbolic links"), std::string::npos) << raised.line;
  }
  // The directory holds only LOOP and FILE.TXT, so the pattern matches nothing and the delete must
  // fail without blaming the link.
  const RaisedError deleting = RaisedBy([&] { machine.files.DeleteFiles("*.CFG"); });
  ASSERT_NE(deleting.number, 0) << "no error";
  EXPECT_EQ(deleting.line.find("symbolic links"), std::string::npos) << deleting.line;
  // The link itself is named as what it is.
  const RaisedError link = RaisedBy([&] { machine.files.OpenFile(2, "LOOP", FileMode::ForInput); });
  // The counterpart of the checks above: it shows that the loop's reason does reach the line when
  // the link itself is opened, so its absence there means something.
  EXPECT_NE(link.line.find("too many levels of symbolic links"), std::string::npos) << link.line;
}

}  // namespace
}  // namespace kelvor
