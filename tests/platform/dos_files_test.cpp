// DOS file handles on the host: open intents, transfers, devices, deletion and
// replacement through a scratch file, with host failures injected.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "support/counting_host_file_system.h"
#include "support/faulty_host_file_system.h"
#include "support/test_machine.h"

namespace kelvor::dos {
namespace {

// Counts the files, links and directories directly inside a directory. The tests use it to show
// that no scratch file was left behind, whatever name it had. The cast is there because
// std::distance gives a signed number.
std::size_t EntriesIn(const std::filesystem::path& directory) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(directory),
                                                std::filesystem::directory_iterator()));
}

TEST(DosFiles, OpenReadWriteSeekSize) {
  TestMachine machine;
  OpenedFile file;
  ASSERT_EQ(machine.dos.Open("new.txt", OpenIntent::WriteOrCreate, file), DosError::None);
  EXPECT_EQ(file.full_name, "C:\\NEW.TXT");
  std::size_t moved = 0;
  EXPECT_EQ(machine.dos.Write(file.handle, "hello", 5, moved), DosError::None);
  EXPECT_EQ(moved, 5u);
  char buffer[8];
  // WriteOrCreate gives a handle that cannot read, even for a file it has just written itself.
  EXPECT_EQ(machine.dos.Read(file.handle, buffer, 8, moved), DosError::AccessDenied);
  EXPECT_EQ(machine.dos.Close(file.handle), DosError::None);
  // A closed handle is no longer valid, so closing twice is reported and not ignored.
  EXPECT_EQ(machine.dos.Close(file.handle), DosError::InvalidHandle);
  EXPECT_EQ(machine.ReadFile("new.txt"), "hello");

  // Opening an existing file for reading and writing keeps its content, so the size below is still
  // 5.
  ASSERT_EQ(machine.dos.Open("NEW.TXT", OpenIntent::ReadWriteOrCreate, file), DosError::None);
  std::uint32_t size = 0;
  EXPECT_EQ(machine.dos.Size(file.handle, size), DosError::None);
  EXPECT_EQ(size, 5u);
  // Offsets count from 0 at this level, so 1 is the "e" of "hello". SetFilePosition of the text
  // files counts from 1.
  EXPECT_EQ(machine.dos.Seek(file.handle, 1), DosError::None);
  EXPECT_EQ(machine.dos.Read(file.handle, buffer, 8, moved), DosError::None);
  EXPECT_EQ(std::string(buffer, moved), "ello");
  // Reading at the end is not an error: the call gives None and moves 0 bytes, so callers must
  // look at the count to notice the end.
  EXPECT_EQ(machine.dos.Read(file.handle, buffer, 8, moved), DosError::None);
  EXPECT_EQ(moved, 0u);
  EXPECT_EQ(machine.dos.Truncate(file.handle, 2), DosError::None);
  EXPECT_EQ(machine.dos.Close(file.handle), DosError::None);
  EXPECT_EQ(machine.ReadFile("new.txt"), "he");
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

TEST(DosFiles, OpenRefusals) {
  TestMachine machine;
  machine.MakeDirectory("dir");
  machine.WriteFile("ro.txt", "x");
  std::filesystem::permissions(machine.HostPath("ro.txt"), std::filesystem::perms::owner_read);
  // A link whose target does not exist. Reading through it gives FileNotFound, while opening it
  // for writing is refused, because creating the file would put it at the place the link points
  // to.
  std::filesystem::create_symlink(machine.HostPath("target.txt"), machine.HostPath("dangling"));
  struct Case {
    const char* name;
    OpenIntent intent;
    DosError error;
  };
  const Case cases[] = {
      {"missing.txt", OpenIntent::ReadExisting, DosError::FileNotFound},
      {"nodir\\x.txt", OpenIntent::WriteOrCreate, DosError::PathNotFound},
      {"dir", OpenIntent::ReadExisting, DosError::AccessDenied},
      {"ro.txt", OpenIntent::WriteOrCreate, DosError::AccessDenied},
      {"ro.txt", OpenIntent::ReadWriteOrCreate, DosError::AccessDenied},
      {"dangling", OpenIntent::ReadExisting, DosError::FileNotFound},
      {"dangling", OpenIntent::WriteOrCreate, DosError::AccessDenied},
  };
  for (const Case& c : cases) {
    OpenedFile file;
    EXPECT_EQ(machine.dos.Open(c.name, c.intent, file), c.error) << c.name;
    // A refused open sets the handle to -1, so a handle left from an earlier open cannot be used
    // by mistake.
    EXPECT_EQ(file.handle, -1) << c.name;
  }
  EXPECT_FALSE(machine.Exists("target.txt"));  // the link was not followed to write
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
  OpenedFile file;
  // The same permission bits that refuse both writing intents above still allow reading.
  EXPECT_EQ(machine.dos.Open("ro.txt", OpenIntent::ReadExisting, file), DosError::None);
}

TEST(DosFiles, Devices) {
  TestMachine machine;
  OpenedFile nul;
  // The extension does not matter for a device name: "nul.dat" is the NUL device and not a file.
  ASSERT_EQ(machine.dos.Open("nul.dat", OpenIntent::ReadWriteOrCreate, nul), DosError::None);
  EXPECT_EQ(nul.kind, EntryKind::NulDevice);
  std::size_t moved = 0;
  // NUL takes all the bytes and reports them as moved, and the read below finds the end at once.
  EXPECT_EQ(machine.dos.Write(nul.handle, "abc", 3, moved), DosError::None);
  EXPECT_EQ(moved, 3u);
  char buffer[4];
  EXPECT_EQ(machine.dos.Read(nul.handle, buffer, 4, moved), DosError::None);
  EXPECT_EQ(moved, 0u);
  OpenedFile printer;
  ASSERT_EQ(machine.dos.Open("PRN", OpenIntent::WriteOrCreate, printer), DosError::None);
  // Opening the printer succeeds and the fault appears at the first write, so a successful open
  // does not prove that a device is ready.
  EXPECT_EQ(machine.dos.Write(printer.handle, "abc", 3, moved), DosError::DeviceFault);
  EXPECT_EQ(machine.dos.Delete("NUL"), DosError::FileNotFound);
  EXPECT_EQ(EntriesIn(machine.root), 0u);
}

TEST(DosFiles, Delete) {
  FaultyHostFileSystem host(RealHostFileSystem());
  TestMachine machine(host);
  machine.WriteFile("My File.txt", "x");
  machine.WriteFile("keep.txt", "x");
  machine.MakeDirectory("dir");
  // The file is deleted by its DOS alias, which has to be traced back to the long host name "My
  // File.txt".
  EXPECT_EQ(machine.dos.Delete("MYFILE~1.TXT"), DosError::None);
  EXPECT_FALSE(machine.Exists("My File.txt"));
  EXPECT_EQ(machine.dos.Delete("MYFILE~1.TXT"), DosError::FileNotFound);
  EXPECT_EQ(machine.dos.Delete("nodir\\x"), DosError::PathNotFound);
  EXPECT_EQ(machine.dos.Delete("dir"), DosError::AccessDenied);
  // The host itself refuses the removal here, after the name has been found; the error is turned
  // into AccessDenied and the file stays.
  host.Fail(HostCall::Remove, EPERM, "keep.txt");
  EXPECT_EQ(machine.dos.Delete("KEEP.TXT"), DosError::AccessDenied);
  EXPECT_TRUE(machine.Exists("keep.txt"));
  EXPECT_TRUE(machine.Exists("dir"));
}

TEST(DosFiles, ReplacementKeepsModeAndLinks) {
  TestMachine machine;
  machine.MakeDirectory("real");
  machine.WriteFile("real/cfg.txt", "old");
  // An unusual mode, so that finding it again after the commit means it was copied and did not
  // come from a default.
  std::filesystem::permissions(machine.HostPath("real/cfg.txt"), std::filesystem::perms(0604));
  std::filesystem::create_symlink(machine.HostPath("real/cfg.txt"), machine.HostPath("link.cfg"));
  OpenedFile file;
  ASSERT_EQ(machine.dos.OpenReplacement("LINK.CFG", file), DosError::None);
  // The name reported is that of the link as it was opened, not that of the file it points to.
  EXPECT_EQ(file.full_name, "C:\\LINK.CFG");
  // The new file has no name until the commit.
  EXPECT_EQ(EntriesIn(machine.HostPath("real")), 1u);
  std::size_t moved = 0;
  EXPECT_EQ(machine.dos.Write(file.handle, "new", 3, moved), DosError::None);
  EXPECT_EQ(machine.ReadFile("real/cfg.txt"), "old");
  EXPECT_EQ(machine.dos.CommitReplacement(file.handle), DosError::None);
  EXPECT_EQ(machine.ReadFile("real/cfg.txt"), "new");
  // The commit must replace the file behind the link. Renaming over the link's own name would turn
  // link.cfg into an ordinary file and leave real/cfg.txt with the old content.
  EXPECT_TRUE(std::filesystem::is_symlink(machine.HostPath("link.cfg")));
  EXPECT_EQ(std::filesystem::status(machine.HostPath("real/cfg.txt")).permissions(),
            std::filesystem::perms(0604));
  EXPECT_EQ(EntriesIn(machine.HostPath("real")), 1u);
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

TEST(DosFiles, ReplacementFailures) {
  FaultyHostFileSystem host(RealHostFileSystem());
  TestMachine machine(host);
  machine.WriteFile("cfg.txt", "old");
  machine.MakeDirectory("dir");
  // A host without unnamed files: named scratch files.
  host.Fail(HostCall::OpenUnnamed, EOPNOTSUPP);
  OpenedFile file;
  EXPECT_EQ(machine.dos.OpenReplacement("dir", file), DosError::AccessDenied);
  EXPECT_EQ(machine.dos.OpenReplacement("nodir\\x", file), DosError::PathNotFound);
  EXPECT_EQ(machine.dos.OpenReplacement("a|b", file), DosError::BadName);
  // The two 1s limit the fault to the first matching call. Later attempts on cfg.txt must get past
  // this check to reach the faults set for them.
  host.Fail(HostCall::CanWrite, EACCES, "cfg.txt", 1, 1);
  EXPECT_EQ(machine.dos.OpenReplacement("cfg.txt", file), DosError::AccessDenied);
  host.Fail(HostCall::Open, EACCES, ".kelvor-", 1, 1);  // the directory refuses new entries
  EXPECT_EQ(machine.dos.OpenReplacement("cfg.txt", file), DosError::AccessDenied);
  // A full disk at the moment the scratch file is created comes out as TooManyOpenFiles; the same
  // host error during a write gives DiskFull.
  host.Fail(HostCall::Open, ENOSPC, ".kelvor-", 1, 1);
  EXPECT_EQ(machine.dos.OpenReplacement("cfg.txt", file), DosError::TooManyOpenFiles);
  // Uncommitted: closing drops the scratch file.
  ASSERT_EQ(machine.dos.OpenReplacement("cfg.txt", file), DosError::None);
  // cfg.txt, the directory and the scratch file, which has a name of its own because unnamed files
  // are switched off.
  EXPECT_EQ(EntriesIn(machine.root), 3u);
  EXPECT_EQ(machine.dos.Close(file.handle), DosError::None);
  EXPECT_EQ(EntriesIn(machine.root), 2u);
  EXPECT_EQ(machine.ReadFile("cfg.txt"), "old");
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

// Faults at every step of a commit, with unnamed and with named scratch
// files: the old file stays, and nothing is left beside it.
struct CommitFault {
  const char* name;
  // True lets the host use a file without a name; false makes that call fail, so that a named
  // scratch file is used.
  bool unnamed;
  HostCall call;
  int error;
  // What the write or the commit must report, whichever of the two meets the fault first.
  DosError expected;
};

class DosReplacementCommit : public ::testing::TestWithParam<CommitFault> {};

TEST_P(DosReplacementCommit, LeavesTheOldFileAndNothingElse) {
  const CommitFault& fault = GetParam();
  FaultyHostFileSystem host(RealHostFileSystem());
  TestMachine machine(host);
  machine.WriteFile("cfg.txt", "old");
  if (!fault.unnamed) host.Fail(HostCall::OpenUnnamed, EOPNOTSUPP);
  OpenedFile file;
  ASSERT_EQ(machine.dos.OpenReplacement("cfg.txt", file), DosError::None);
  // An unnamed scratch file has no directory entry, so just the old file is counted; a named one
  // makes two.
  EXPECT_EQ(EntriesIn(machine.root), fault.unnamed ? 1u : 2u);
  const std::string bytes(100000, 'n');
  std::size_t moved = 0;
  // Set after the replacement has been opened, so that the fault strikes the write or the commit
  // and not the opening.
  host.Fail(fault.call, fault.error);
  const DosError wrote = machine.dos.Write(file.handle, bytes.data(), bytes.size(), moved);
  // Written bytes may be held back and reach the host later, so a host error can come up in either
  // call. The first error is kept, and a failed write is not followed by a commit.
  const DosError committed =
      wrote == DosError::None ? machine.dos.CommitReplacement(file.handle) : wrote;
  // After a failed write the handle is still open and must be closed, which drops the scratch
  // file. A commit gives the handle up even when it fails, as the count of 0 below requires.
  if (wrote != DosError::None) machine.dos.Close(file.handle);
  EXPECT_EQ(committed, fault.expected);
  EXPECT_EQ(machine.ReadFile("cfg.txt"), "old");
  EXPECT_EQ(EntriesIn(machine.root), 1u);
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

// An unnamed file must first be linked to a name and can then be renamed over the target, so its
// cases include LinkUnnamed. When that rename fails, the name just linked has to be removed again,
// or the directory would hold two entries. A failing Close is tried with a named file and counts
// as a write fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, DosReplacementCommit,
    ::testing::Values(
        CommitFault{"UnnamedDiskFull", true, HostCall::Write, ENOSPC, DosError::DiskFull},
        CommitFault{"UnnamedSyncFails", true, HostCall::Sync, EIO, DosError::WriteFault},
        CommitFault{"UnnamedLinkFails", true, HostCall::LinkUnnamed, ENOSPC, DosError::DiskFull},
        CommitFault{"UnnamedRenameFails", true, HostCall::Rename, EACCES, DosError::AccessDenied},
        CommitFault{"NamedDiskFull", false, HostCall::Write, ENOSPC, DosError::DiskFull},
        CommitFault{"NamedSyncFails", false, HostCall::Sync, EIO, DosError::WriteFault},
        CommitFault{"NamedCloseFails", false, HostCall::Close, EIO, DosError::WriteFault},
        CommitFault{"NamedRenameFails", false, HostCall::Rename, EACCES, DosError::AccessDenied}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DosFiles, AReplacementWritesInLargePiecesAndSyncsItsDirectory) {
  for (const bool unnamed : {true, false}) {
    CountingHostFileSystem host(RealHostFileSystem());
    TestMachine machine(host);
    if (!unnamed) host.Fail(HostCall::OpenUnnamed, EOPNOTSUPP);
    OpenedFile file;
    ASSERT_EQ(machine.dos.OpenReplacement("big.txt", file), DosError::None);
    const std::string piece(512, 'x');
    std::size_t moved = 0;
    for (int i = 0; i < 1024; ++i)  // 512 KiB
      ASSERT_EQ(machine.dos.Write(file.handle, piece.data(), piece.size(), moved), DosError::None);
    EXPECT_EQ(machine.dos.CommitReplacement(file.handle), DosError::None);
    // 1024 pieces of 512 bytes make 524288, and 8 host writes means 65536 bytes each: the small
    // writes are gathered before they reach the host. Passing each piece straight on would give
    // 1024 writes.
    EXPECT_EQ(host.writes, 8) << unnamed;
    // The new directory entry has to be brought to the disk as well as the data, and once per
    // commit is enough.
    EXPECT_EQ(host.directory_syncs, 1) << unnamed;
    EXPECT_EQ(machine.ReadFile("big.txt").size(), 512u * 1024u) << unnamed;
    EXPECT_EQ(EntriesIn(machine.root), 1u) << unnamed;
  }
}

// A status call may say a file is there when the open finds it gone, or the
// other way round (another process, a file system's cached entry): the open
// decides, and starts again when another process made the file meanwhile.
TEST(DosFiles, TheOpenDecidesWhetherAFileExists) {
  FaultyHostFileSystem host(RealHostFileSystem());
  TestMachine machine(host);
  machine.WriteFile("here.txt", "old");
  // Gone at the open, made again by someone else before the exclusive create.
  host.Fail(HostCall::Open, ENOENT, "here.txt", 1, 1);
  OpenedFile file;
  // The first open is told the file is missing, so creation is tried next; that finds the name
  // taken, and the open has to start again instead of failing.
  ASSERT_EQ(machine.dos.Open("HERE.TXT", OpenIntent::ReadWriteOrCreate, file), DosError::None);
  std::size_t moved = 0;
  char buffer[8];
  EXPECT_EQ(machine.dos.Read(file.handle, buffer, 8, moved), DosError::None);
  // The old content shows that the second try opened the existing file and neither emptied nor
  // replaced it.
  EXPECT_EQ(std::string(buffer, moved), "old");
  EXPECT_EQ(machine.dos.Close(file.handle), DosError::None);
  // Listed as there, but gone: it is made.
  std::filesystem::remove(machine.HostPath("here.txt"));
  ASSERT_EQ(machine.dos.Open("here.txt", OpenIntent::WriteOrCreate, file), DosError::None);
  EXPECT_EQ(machine.dos.Close(file.handle), DosError::None);
  EXPECT_TRUE(machine.Exists("here.txt"));
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

// A file the look-up did not see (another program made it a moment later)
// is found by the open itself.
TEST(DosFiles, AFileTheLookUpMissedIsOpened) {
  FaultyHostFileSystem host(RealHostFileSystem());
  TestMachine machine(host);
  machine.WriteFile("late.txt", "x");
  // The look-up can learn of the file through its link status, its status or the directory
  // listing, so all three must fail for it to be missed.
  host.Fail(HostCall::LinkStatus, ENOENT, "late.txt");
  host.Fail(HostCall::Status, ENOENT, "late.txt");
  host.Fail(HostCall::ListDirectoryKinds, ENOENT, machine.root.string());
  // Makes sure the faults work as meant: if the look-up still found the file, the open below would
  // prove nothing.
  ASSERT_EQ(machine.dos.Resolve("late.txt").kind, EntryKind::Missing);
  OpenedFile file;
  ASSERT_EQ(machine.dos.Open("late.txt", OpenIntent::ReadExisting, file), DosError::None);
  EXPECT_EQ(machine.dos.Close(file.handle), DosError::None);
}

TEST(DosFiles, WriteFailures) {
  FaultyHostFileSystem host(RealHostFileSystem());
  TestMachine machine(host);
  OpenedFile file;
  ASSERT_EQ(machine.dos.Open("out.txt", OpenIntent::WriteOrCreate, file), DosError::None);
  std::size_t moved = 0;
  // The host now takes at most 2 bytes per write, so 6 bytes need three calls. The loop goes on
  // until everything is out, and the caller sees one complete write.
  host.LimitWrites(2);
  EXPECT_EQ(machine.dos.Write(file.handle, "abcdef", 6, moved), DosError::None);  // short, retried
  EXPECT_EQ(moved, 6u);
  // Lets the first host write through and fails the second. With 2 bytes per call, 2 bytes are out
  // when the disk is full, and the count must say so even though the call failed.
  host.Fail(HostCall::Write, ENOSPC, "", 2, 1);
  EXPECT_EQ(machine.dos.Write(file.handle, "abcdef", 6, moved), DosError::DiskFull);
  EXPECT_EQ(moved, 2u);
  host.Fail(HostCall::Write, EIO, "", 1, 1);
  EXPECT_EQ(machine.dos.Write(file.handle, "x", 1, moved), DosError::WriteFault);
  host.Fail(HostCall::Read, EIO);
  // The earlier write errors were already reported and are not raised again here, and closing does
  // not depend on a read.
  EXPECT_EQ(machine.dos.Close(file.handle), DosError::None);
}

}  // namespace
}  // namespace kelvor::dos

namespace kelvor::dos {
namespace {

TEST(DosFiles, AReaderSeesWhatAnotherHandleWrote) {
  TestMachine machine;
  machine.WriteFile("f.txt", "ab");
  OpenedFile reader;
  OpenedFile writer;
  // The two handles have positions of their own: the seek on the writer below leaves the reader at
  // offset 1.
  ASSERT_EQ(machine.dos.Open("F.TXT", OpenIntent::ReadExisting, reader), DosError::None);
  ASSERT_EQ(machine.dos.Open("F.TXT", OpenIntent::ReadWriteOrCreate, writer), DosError::None);
  char buffer[8];
  std::size_t moved = 0;
  // Asks for one byte of two. If the reader fetches more than it was asked for, it may now hold
  // the old "b" in memory.
  ASSERT_EQ(machine.dos.Read(reader.handle, buffer, 1, moved), DosError::None);
  EXPECT_EQ(std::string(buffer, moved), "a");
  ASSERT_EQ(machine.dos.Seek(writer.handle, 1), DosError::None);
  ASSERT_EQ(machine.dos.Write(writer.handle, "XYZ", 3, moved), DosError::None);
  // The file is now "aXYZ" and the reader stands at offset 1. Bytes kept from before the write
  // would give "b" here, so they must not be used once another handle has changed the file.
  ASSERT_EQ(machine.dos.Read(reader.handle, buffer, 8, moved), DosError::None);
  EXPECT_EQ(std::string(buffer, moved), "XYZ");
}

TEST(DosFiles, LargeReadsAfterSmallOnesKeepTheOrder) {
  TestMachine machine;
  std::string bytes(200000, '\0');
  // The alphabet repeats every 26 bytes, so a piece that is lost, doubled or out of order shows
  // up, unless the shift happens to be a multiple of 26.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  machine.WriteFile("big.bin", bytes);
  OpenedFile file;
  ASSERT_EQ(machine.dos.Open("BIG.BIN", OpenIntent::ReadExisting, file), DosError::None);
  std::string got;
  std::vector<char> buffer(100000);
  // Mixes small reads with ones as large as 100000 bytes. A large read that went straight to the
  // host would have to hand over what an earlier small read left in memory first, or the order
  // would break. The sizes add up to 300522, more than the file holds, so the end is met as well.
  for (const std::size_t size : {std::size_t{10}, std::size_t{100000}, std::size_t{512},
                                 std::size_t{100000}, std::size_t{100000}}) {
    std::size_t moved = 0;
    ASSERT_EQ(machine.dos.Read(file.handle, buffer.data(), size, moved), DosError::None);
    // Adds the bytes that were moved, not the size asked for, since a read may give fewer.
    got.append(buffer.data(), moved);
  }
  EXPECT_EQ(got, bytes.substr(0, got.size()));
  // The comparison above covers just as much as was read and would pass for an empty result; this
  // makes sure that more than one large read's worth was checked.
  EXPECT_GT(got.size(), 100000u);
}

}  // namespace
}  // namespace kelvor::dos
