// What a failing file operation tells about itself (the file, the
// operation) and the stderr line made of it, with its hint.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>

#include "files/error_hints.h"
#include "support/case_names.h"
#include "support/faulty_host_file_system.h"
#include "support/raised_cause.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

// Each case is one row of a table: a machine is prepared, one step is run on its files, and the
// error raised must match in both number and report line. The expected lines show the failing file
// as far as it was resolved: a host path under <C> once the drive is known, or the name as typed
// when it never gets that far, as for an unset drive, a device or a bad name. The tests after the
// table call for the hint choice and the empty line directly, without the fault-injecting host.
struct CauseCase {
  std::string name;
  // Null when the case needs nothing on the disk. It runs outside the capture of the error, so a
  // failure in it is not taken for the expected one.
  std::function<void(TestMachine&)> prepare;
  std::function<void(TextFiles&)> step;
  int error;
  // The stderr line, with <C> for drive C:'s host directory.
  std::string line;
};

// A part of a name longer than any host file system takes.
std::string PartTooLongForTheHost() {
  // 300 bytes is past the 255 that common host file systems allow for one part. Plain ASCII
  // letters read the same in DOS and host spelling, so the expected lines can reuse the string as
  // it is.
  return std::string(300, 'N');
}

class FailingOperation : public ::testing::TestWithParam<CauseCase> {};

// Each case builds its own host and machine, so files, the current directory and an injected fault
// cannot leak into the next one.
TEST_P(FailingOperation, NamesTheFileTheOperationAndAHint) {
  const CauseCase& c = GetParam();
  // Declared before the machine built on it, so that it is destroyed after it.
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  TestMachine machine(host);
  // A null entry makes an empty std::function, and calling that would throw
  // std::bad_function_call.
  if (c.prepare) c.prepare(machine);
  // The fault is tied to the case by its name, as CauseCase has no field for one. The string here
  // and the one in the table must change together, or the write succeeds and nothing is raised.
  if (c.name == "disk full while writing") host.Fail(HostCall::Write, ENOSPC);
  const RaisedError raised = RaisedBy([&] { c.step(machine.files); });
  EXPECT_EQ(raised.number, c.error);
  EXPECT_EQ(raised.line, OnDriveC(c.line, machine.root));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingOperation,
    ::testing::Values(
        CauseCase{
            "other file missing", nullptr,
            [](TextFiles& files) { files.OpenFile(2, "C:\\PCB\\CNAMES", FileMode::ForInput); },
            error::kPathNotFound,
            "kelvor: <C>/PCB/CNAMES: a directory on the way does not exist (open for "
            "reading); check the path, and the drive settings (KELVOR_DRIVE_<L>) that DOS "
            "paths go through"},
        CauseCase{
            "drive not set", nullptr,
            [](TextFiles& files) { files.OpenFile(2, "d:\\PCB\\CNAMES", FileMode::ForInput); },
            error::kPathNotFound,
            "kelvor: d:\\PCB\\CNAMES: drive D: is not set (open for reading); check the "
            "path, and the drive settings (KELVOR_DRIVE_<L>) that DOS paths go through"},
        CauseCase{"missing directory below the current one",
                  [](TestMachine& machine) {
                    // Entering LISTS makes the relative name in the step resolve below it:
                    // NODIR\X.CFG is reported as <C>/LISTS/NODIR/X.CFG, not as <C>/NODIR/X.CFG.
                    machine.MakeDirectory("LISTS");
                    machine.files.ChangeDirectory("LISTS");
                  },
                  [](TextFiles& files) { files.OpenFile(1, "NODIR\\X.CFG", FileMode::ForOutput); },
                  error::kPathNotFound,
                  "kelvor: <C>/LISTS/NODIR/X.CFG: a directory on the way does not exist (open for "
                  "writing); check the path, and the drive settings (KELVOR_DRIVE_<L>) that DOS "
                  "paths go through"},
        CauseCase{"read-only file",
                  [](TestMachine& machine) {
                    // The file has to exist first, since the step must fail on its mode. With only
                    // the owner's read bit left, opening for append is refused because it needs to
                    // write.
                    machine.WriteFile("RO.CFG", "x");
                    std::filesystem::permissions(machine.HostPath("RO.CFG"),
                                                 std::filesystem::perms::owner_read);
                  },
                  [](TextFiles& files) { files.OpenFile(1, "RO.CFG", FileMode::ForAppend); },
                  error::kPathFileAccessError,
                  "kelvor: <C>/RO.CFG: access refused (open for appending); check that it is no "
                  "directory, not read-only, and that you may write in its directory"},
        CauseCase{"disk full while writing", nullptr,
                  [](TextFiles& files) {
                    // Open, write and close all belong to the step, so the refusal is caught
                    // whether the bytes reach the host at the write or only at the close.
                    files.OpenFile(1, "NEW.CFG", FileMode::ForOutput);
                    files.WriteText(1, "line", LineEnd::Yes);
                    files.CloseFile(1);
                  },
                  error::kDiskFull,
                  "kelvor: <C>/NEW.CFG: the disk is full (write); free some space on that disk"},
        CauseCase{"device deleted", nullptr, [](TextFiles& files) { files.DeleteFiles("NUL"); },
                  error::kFileNotFound,
                  "kelvor: NUL: not found (delete); CON, NUL, AUX, PRN, LPT1-LPT3 and COM1-COM4 "
                  "are DOS devices, not files: choose another name"},
        CauseCase{"bad name", nullptr,
                  [](TextFiles& files) { files.OpenFile(1, "A|B", FileMode::ForOutput); },
                  error::kBadFileName,
                  "kelvor: A|B: not a valid file name (open for writing); a file name may not "
                  "hold \" * ? < > | or control characters"},
        // A DOS name is spelt as host names are (code page 437 0x82 is é);
        // control bytes are left to the stderr writer.
        CauseCase{"bad name in code page 437", nullptr,
                  [](TextFiles& files) { files.OpenFile(1, "\x82\x1b|B", FileMode::ForOutput); },
                  error::kBadFileName,
                  "kelvor: \xc3\xa9\x1b|B: not a valid file name (open for writing); a file name "
                  "may not hold \" * ? < > | or control characters"},
        CauseCase{"missing directory entered", nullptr,
                  [](TextFiles& files) { files.ChangeDirectory("NOWHERE"); }, error::kPathNotFound,
                  "kelvor: <C>/NOWHERE: a directory on the way does not exist (change directory); "
                  "check the path, and the drive settings (KELVOR_DRIVE_<L>) that DOS paths go "
                  "through"},
        // Refused before the host is asked, and named where the host would
        // have it: the parts before it as the host spells them.
        CauseCase{"part too long in a directory",
                  [](TestMachine& machine) { machine.MakeDirectory("PCB"); },
                  [](TextFiles& files) {
                    // Typed as pcb but expected as PCB, the spelling the prepared directory has on
                    // the host.
                    files.OpenFile(2, "C:\\pcb\\" + PartTooLongForTheHost(), FileMode::ForInput);
                  },
                  error::kBadFileName,
                  "kelvor: <C>/PCB/" + PartTooLongForTheHost() +
                      ": name too long (open for reading); choose a shorter path"},
        CauseCase{"part too long below a missing directory", nullptr,
                  [](TextFiles& files) {
                    // NODIR does not exist either, yet the length is what gets reported:
                    // kBadFileName, not kPathNotFound. The path is still named to its end, X.CFG
                    // included.
                    files.OpenFile(1, "NODIR\\" + PartTooLongForTheHost() + "\\X.CFG",
                                   FileMode::ForOutput);
                  },
                  error::kBadFileName,
                  "kelvor: <C>/NODIR/" + PartTooLongForTheHost() +
                      "/X.CFG: name too long (open for writing); choose a shorter path"},
        CauseCase{"part too long at the root", nullptr,
                  [](TextFiles& files) {
                    files.OpenFile(2, "C:\\" + PartTooLongForTheHost(), FileMode::ForInput);
                  },
                  error::kBadFileName,
                  "kelvor: <C>/" + PartTooLongForTheHost() +
                      ": name too long (open for reading); choose a shorter path"},
        CauseCase{"number out of range",
                  [](TestMachine& machine) { machine.WriteFile("N.TXT", "99999\r\n"); },
                  [](TextFiles& files) {
                    // The open succeeds and the error comes from reading the field, so the line
                    // says "read" and not "open for reading". 99999 is above 32767, the largest
                    // value a 16-bit signed integer holds.
                    files.OpenFile(3, "N.TXT", FileMode::ForInput);
                    files.ReadIntegerField(3);
                  },
                  error::kOverflow,
                  "kelvor: <C>/N.TXT: a number out of range (read); the file holds a number "
                  "outside -32768 to 32767"},
        CauseCase{"no hint for a file already open",
                  [](TestMachine& machine) { machine.files.OpenFile(1, "X", FileMode::ForAppend); },
                  [](TextFiles& files) { files.OpenFile(2, "x", FileMode::ForOutput); },
                  error::kFileAlreadyOpen, "kelvor: <C>/X: already open (open for writing)"}),
    LabelledCaseName());

// An operation's own hints for the files it knows come before the general
// ones; a hint for a named file fits that name in any case and path.
TEST(ErrorCauseLine, TakesTheOwnHintOfANamedFileFirst) {
  // The hint is bound to an error, an operation and a name together, so the loop below must fail
  // with exactly "file not found" while opening for reading.
  constexpr std::array<FileHint, 1> kOwn = {
      {{error::kFileNotFound, FileOperation::OpenForReading, HintedName::File, "LIST.DAT",
        "make the list first"}}};
  // None of the names tried is created, so each open fails the same way and only the name decides
  // which hint is taken.
  TestMachine machine;
  for (const char* name : {"list.dat", "C:\\List.Dat", "OTHER.DAT"}) {
    const std::string line =
        RaisedBy([&] { machine.files.OpenFile(2, name, FileMode::ForInput); }, kOwn).line;
    // The string_view makes this compare characters; two plain char pointers would be compared by
    // address.
    const bool own = std::string_view(name) != "OTHER.DAT";
    // Checking both endings for each name shows that one hint takes the other's place at the end
    // of the line: "C:\\List.Dat" must end with the own hint and not the general one, OTHER.DAT
    // the reverse.
    EXPECT_EQ(line.ends_with("; make the list first"), own) << name << ": " << line;
    EXPECT_EQ(line.ends_with("; check the path, and the drive settings (KELVOR_DRIVE_<L>) that "
                             "DOS paths go through"),
              !own)
        << name << ": " << line;
  }
}

TEST(ErrorCauseLine, IsEmptyForAnErrorOfNoFile) {
  EXPECT_EQ(
      ErrorCauseLine(ProgramError(error::kIllegalFunctionCall, std::source_location::current())),
      "");
  // The same error number gives a full line in the "number out of range" case, where a file is
  // known. With a default FileCause there is no file to name, so the number alone must not produce
  // a line.
  EXPECT_EQ(
      ErrorCauseLine(ProgramError(error::kOverflow, std::source_location::current(), FileCause{})),
      "");
}

}  // namespace
}  // namespace kelvor
