// Two kelvor processes on one file: the lock OpenLocked holds against other
// opens of the file, its wait and its end, a file replaced during the wait,
// the mark that tells another process the file is in use, and file stamps.
#include "files/file_sharing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/error.h"
#include "platform/dos/dos.h"
#include "platform/interruption.h"
#include "support/forwarding_host_file_system.h"
#include "support/test_machine.h"

namespace kelvor::dos {
namespace {

using namespace std::chrono_literals;

// Another process's hold on a file, as flock sees it: a descriptor of its
// own (flock locks belong to the open, not to the process).
class OtherOpen {
 public:
  explicit OtherOpen(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {}
  ~OtherOpen() { ::close(fd_); }
  OtherOpen(const OtherOpen&) = delete;
  OtherOpen& operator=(const OtherOpen&) = delete;
  // Whether it gets the lock now (it keeps it until it goes).
  bool TryLock() { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
  void Unlock() { ::flock(fd_, LOCK_UN); }

 private:
  int fd_;
};

std::string ReadAll(Dos& dos, Handle handle) {
  std::string bytes(64, '\0');
  std::size_t got = 0;
  EXPECT_EQ(dos.Read(handle, bytes.data(), bytes.size(), got), DosError::None);
  bytes.resize(got);
  return bytes;
}

TEST(DosSharing, TheLockHoldsUntilTheHandleCloses) {
  TestMachine machine;
  machine.WriteFile("CATLOG.CFG", "old");
  OtherOpen other(machine.HostPath("CATLOG.CFG"));
  OpenedFile locked;
  ASSERT_EQ(machine.files.Sharing().OpenLocked("catlog.cfg", locked), DosError::None);
  EXPECT_EQ(ReadAll(machine.dos, locked.handle), "old");
  EXPECT_FALSE(other.TryLock());
  EXPECT_EQ(machine.dos.Close(locked.handle), DosError::None);
  EXPECT_TRUE(other.TryLock());
}

// The lock is never what makes a file: a configuration that went away is
// reported, and nothing stands in its place.
TEST(DosSharing, AMissingFileIsReportedAndNotMade) {
  TestMachine machine;
  OpenedFile locked;
  EXPECT_EQ(machine.files.Sharing().OpenLocked("NEW.CFG", locked), DosError::FileNotFound);
  EXPECT_FALSE(machine.Exists("NEW.CFG"));
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

TEST(DosSharing, TheWaitEndsInASharingViolation) {
  TestMachine machine;
  machine.WriteFile("CATLOG.CFG", "old");
  OtherOpen other(machine.HostPath("CATLOG.CFG"));
  ASSERT_TRUE(other.TryLock());
  machine.files.Sharing().SetLockWait(40ms);
  OpenedFile locked;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(machine.files.Sharing().OpenLocked("CATLOG.CFG", locked), DosError::SharingViolation);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms) << "it waited";
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
  EXPECT_EQ(ErrorNumberOf(DosError::SharingViolation), 70);
}

TEST(DosSharing, ABreakEndsTheWaitAndLeavesNothingOpen) {
  TestMachine machine;
  machine.WriteFile("CATLOG.CFG", "old");
  OtherOpen other(machine.HostPath("CATLOG.CFG"));
  ASSERT_TRUE(other.TryLock());
  machine.files.Sharing().SetLockWait(60s);
  // A Ctrl+C typed at the third look, as the console's check acts on it.
  struct BreakAtThirdLook : InterruptionCheck {
    int looks = 0;
    void CheckNow() override {
      if (++looks == 3) throw BreakRequested{};
    }
    std::chrono::steady_clock::time_point Now() const override {
      return std::chrono::steady_clock::now();
    }
  } check;
  InstallInterruptionCheck(&check);
  OpenedFile locked;
  EXPECT_THROW(machine.files.Sharing().OpenLocked("CATLOG.CFG", locked), BreakRequested);
  RemoveInterruptionCheck(&check);
  EXPECT_EQ(check.looks, 3);
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

// While this process waits, the holder commits a replacement and lets go:
// the lock then stands on a file that no longer has the name.
class ReplacedWhileWaiting : public testing::ForwardingHostFileSystem {
 public:
  ReplacedWhileWaiting() : ForwardingHostFileSystem(RealHostFileSystem()) {}
  int TryLockExclusive(int fd) override {
    if (tries++ == 0) {
      std::ofstream(path.string() + ".new", std::ios::binary) << "new";
      std::filesystem::rename(path.string() + ".new", path);
      return -EWOULDBLOCK;
    }
    return ForwardingHostFileSystem::TryLockExclusive(fd);
  }
  std::filesystem::path path;
  int tries = 0;
};

TEST(DosSharing, AFileReplacedDuringTheWaitIsLockedAfresh) {
  ReplacedWhileWaiting host;
  TestMachine machine(host);
  machine.WriteFile("CATLOG.CFG", "old");
  host.path = machine.HostPath("CATLOG.CFG");
  OpenedFile locked;
  ASSERT_EQ(machine.files.Sharing().OpenLocked("CATLOG.CFG", locked), DosError::None);
  EXPECT_EQ(ReadAll(machine.dos, locked.handle), "new");
  EXPECT_EQ(host.tries, 3) << "the old file, then the new one";
  OtherOpen other(machine.HostPath("CATLOG.CFG"));
  EXPECT_FALSE(other.TryLock()) << "the lock is on the file that has the name";
  machine.dos.Close(locked.handle);
}

TEST(DosSharing, AMarkTellsWhoHasTheFileUnderAnyName) {
  TestMachine machine;
  machine.MakeDirectory("PCB");
  machine.WriteFile("PCB/catlog.cfg", "x");
  int other = -2;
  const int mark = machine.files.Sharing().MarkInUse("C:\\PCB\\CATLOG.CFG", other);
  ASSERT_GE(mark, 0);
  EXPECT_EQ(other, 0);
  struct Case {
    const char* name;
    int other;
  };
  const int me = static_cast<int>(::getpid());
  for (const Case c : {Case{"c:/pcb/catlog.cfg", me}, Case{"\\PCB\\catlog.cfg", me},
                       Case{"C:\\CATLOG.CFG", 0}, Case{"C:\\PCB\\OTHER.CFG", 0}}) {
    const int second = machine.files.Sharing().MarkInUse(c.name, other);
    EXPECT_EQ(other, c.other) << c.name;
    EXPECT_GE(second, 0) << c.name;
    machine.files.Sharing().ReleaseInUse(second);
  }
  // One that came later is seen once the first has gone.
  const int later = machine.files.Sharing().MarkInUse("C:\\PCB\\CATLOG.CFG", other);
  machine.files.Sharing().ReleaseInUse(mark);
  int again = machine.files.Sharing().MarkInUse("C:\\PCB\\CATLOG.CFG", other);
  EXPECT_GE(again, 0);
  EXPECT_EQ(other, me);
  machine.files.Sharing().ReleaseInUse(later);
  machine.files.Sharing().ReleaseInUse(again);
  EXPECT_GE(again = machine.files.Sharing().MarkInUse("C:\\PCB\\CATLOG.CFG", other), 0);
  EXPECT_EQ(other, 0) << "all released";
  machine.files.Sharing().ReleaseInUse(again);
  EXPECT_EQ(machine.files.Sharing().MarkInUse("NUL", other), -1);
}

TEST(DosSharing, AStampChangesWithTheContentOnly) {
  TestMachine machine;
  machine.WriteFile("CATLOG.CFG", "one");
  FileStamp first;
  FileStamp again;
  ASSERT_EQ(machine.files.Sharing().FileStampOf("CATLOG.CFG", first), DosError::None);
  ASSERT_EQ(machine.files.Sharing().FileStampOf("catlog.cfg", again), DosError::None);
  EXPECT_EQ(first, again);
  // Rewritten in place with the same size: the change time moves.
  std::ofstream(machine.HostPath("CATLOG.CFG"), std::ios::binary) << "two";
  ASSERT_EQ(machine.files.Sharing().FileStampOf("CATLOG.CFG", again), DosError::None);
  EXPECT_NE(first, again);
  EXPECT_EQ(machine.files.Sharing().FileStampOf("MISSING.CFG", again), DosError::FileNotFound);
}

}  // namespace
}  // namespace kelvor::dos
