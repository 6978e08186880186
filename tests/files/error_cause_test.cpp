// What a failing file operation tells about itself (the file, the
// operation) and the stderr line made of it, with its hint.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "files/error_hints.h"
#include "support/case_names.h"
#include "support/faulty_host_file_system.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

struct CauseCase {
  std::string name;
  std::function<void(TestMachine&)> prepare;
  std::function<void(TextFiles&)> step;
  int error;
  // The stderr line, with <C> for drive C:'s host directory.
  std::string line;
};

class FailingOperation : public ::testing::TestWithParam<CauseCase> {};

TEST_P(FailingOperation, NamesTheFileTheOperationAndAHint) {
  const CauseCase& c = GetParam();
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  TestMachine machine(host);
  if (c.prepare) c.prepare(machine);
  if (c.name == "disk full while writing") host.Fail(HostCall::Write, ENOSPC);
  try {
    c.step(machine.files);
    FAIL() << "no error";
  } catch (const ProgramError& failure) {
    EXPECT_EQ(failure.Number(), c.error);
    std::string expected = c.line;
    if (const std::size_t at = expected.find("<C>"); at != std::string::npos)
      expected.replace(at, 3, machine.root.string());
    EXPECT_EQ(ErrorCauseLine(failure), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingOperation,
    ::testing::Values(
        CauseCase{"kelvor dat missing", nullptr,
                  [](TextFiles& files) { files.OpenFile(2, "kelvor.dat", FileMode::ForInput); },
                  error::kFileNotFound,
                  "kelvor: <C>/kelvor.dat: not found (open for reading); run \"kelvor INIT\" in "
                  "this directory first"},
        CauseCase{"kelvor dat empty",
                  [](TestMachine& machine) { machine.WriteFile("KELVOR.DAT", ""); },
                  [](TextFiles& files) {
                    files.OpenFile(2, "KELVOR.DAT", FileMode::ForInput);
                    files.ReadLine(2);
                  },
                  error::kInputPastEndOfFile,
                  "kelvor: <C>/KELVOR.DAT: ends before what is read from it (read); it holds no "
                  "path; run \"kelvor INIT\" in this directory again"},
        CauseCase{"empty cnames path", nullptr,
                  [](TextFiles& files) { files.OpenFile(2, "", FileMode::ForInput); },
                  error::kBadFileNameOrNumber,
                  "kelvor: (no name): no file name (open for reading); KELVOR.DAT holds an empty "
                  "path; run \"kelvor INIT\" and give the path of CNAMES"},
        CauseCase{
            "other file missing", nullptr,
            [](TextFiles& files) { files.OpenFile(2, "C:\\PCB\\CNAMES", FileMode::ForInput); },
            error::kPathNotFound,
            "kelvor: <C>/PCB/CNAMES: a directory on the way does not exist (open for "
            "reading); check the path, and the drive settings (KELVOR_DRIVE_<L>) that DOS "
            "paths go through"},
        CauseCase{"missing directory below the current one",
                  [](TestMachine& machine) {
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
        CauseCase{"number out of range",
                  [](TestMachine& machine) { machine.WriteFile("N.TXT", "99999\r\n"); },
                  [](TextFiles& files) {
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

TEST(ErrorCauseLine, IsEmptyForAnErrorOfNoFile) {
  EXPECT_EQ(
      ErrorCauseLine(ProgramError(error::kIllegalFunctionCall, std::source_location::current())),
      "");
  EXPECT_EQ(
      ErrorCauseLine(ProgramError(error::kOverflow, std::source_location::current(), FileCause{})),
      "");
}

}  // namespace
}  // namespace kelvor
