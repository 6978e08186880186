// Who holds a lock, as /proc tells it: the lines of /proc/locks and
// /proc/PID/status read right, the holder found on the real machine, and
// the words when /proc hides it.
#include "files/lock_holder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "files/error_hints.h"
#include "files/file_sharing.h"
#include "platform/dos/forwarding_host_file_system.h"
#include "support/raised_cause.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

using namespace std::chrono_literals;

// st_dev of a device 254:0 (fe:00) and 8:17 (08:11), as the C library
// encodes them.
constexpr std::uint64_t kDeviceFe00 = 0xfe00;
constexpr std::uint64_t kDevice0811 = 0x0811;

TEST(LockHolder, TheFlockLineOfTheFileNamesTheHolder) {
  const std::string locks =
      "1: POSIX  ADVISORY  WRITE 700 fe:00:9027588 0 EOF\n"
      "2: FLOCK  ADVISORY  WRITE 11894 fe:00:9027588 0 EOF\n"
      "2: -> FLOCK  ADVISORY  WRITE 12000 fe:00:9027588 0 EOF\n"
      "3: FLOCK  ADVISORY  WRITE 555 08:11:9027588 0 EOF\n"
      "4: FLOCK  ADVISORY  WRITE 556 fe:00:902758 0 EOF\n";
  EXPECT_EQ(FlockHolderIn(locks, kDeviceFe00, 9027588), 11894);
  EXPECT_EQ(FlockHolderIn(locks, kDevice0811, 9027588), 555);
  EXPECT_EQ(FlockHolderIn(locks, kDeviceFe00, 902758), 556);
  EXPECT_EQ(FlockHolderIn(locks, kDeviceFe00, 1), std::nullopt);
  // Only a waiter, or a line cut short: nobody is named.
  EXPECT_EQ(FlockHolderIn("2: -> FLOCK  ADVISORY  WRITE 12000 fe:00:9027588 0 EOF\n", kDeviceFe00,
                          9027588),
            std::nullopt);
  EXPECT_EQ(FlockHolderIn("2: FLOCK  ADVISORY  WRITE", kDeviceFe00, 9027588), std::nullopt);
}

TEST(LockHolder, TheStatusGivesTheRealUser) {
  EXPECT_EQ(RealUserIn("Name:\tcat\nUmask:\t0022\nUid:\t65534\t0\t0\t0\nGid:\t0\n"), 65534u);
  EXPECT_EQ(RealUserIn("Name:\tcat\nGid:\t0\n"), std::nullopt);
  EXPECT_EQ(RealUserIn("Name:\tcat\nUid:\tx\n"), std::nullopt);
}

struct stat StatusOfLocked(const std::filesystem::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status;
}

TEST(LockHolder, IsFoundOnThisMachine) {
  TestMachine machine;
  machine.WriteFile("CATLOG.CFG", "x");
  const int fd = ::open(machine.HostPath("CATLOG.CFG").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const struct stat status = StatusOfLocked(machine.HostPath("CATLOG.CFG"));
  const LockHolder holder = FindLockHolder(dos::RealHostFileSystem(), status.st_dev, status.st_ino);
  ::close(fd);
  if (!holder.seen) GTEST_SKIP() << "/proc hides this process's locks";
  EXPECT_EQ(holder.process, static_cast<int>(::getpid()));
  EXPECT_EQ(holder.user, dos::RealHostFileSystem().UserName(::getuid()));
  EXPECT_FALSE(holder.kelvor);
  EXPECT_EQ(LockHolderText(holder), "process " + std::to_string(::getpid()) + " of user " +
                                        holder.user + " (not a kelvor) holds it; close the file " +
                                        "there first");
}

// /proc as a host with hidepid, or in another pid namespace, shows it.
class HiddenProcHost : public dos::ForwardingHostFileSystem {
 public:
  bool no_locks = false;
  int Open(const std::string& path, unsigned flags, std::uint32_t mode) override {
    if (path.starts_with("/proc/") && (no_locks || path != "/proc/locks")) return -ENOENT;
    return ForwardingHostFileSystem::Open(path, flags, mode);
  }
};

// CATLOG.CFG opened locked while this process holds a flock on it through
// a descriptor of its own, as another program would: the error that the
// short wait ends in.
RaisedError OpenLockedAgainstAHeldFlock(TestMachine& machine) {
  machine.WriteFile("CATLOG.CFG", "x");
  const int fd = ::open(machine.HostPath("CATLOG.CFG").c_str(), O_RDONLY);
  EXPECT_EQ(::flock(fd, LOCK_EX), 0);
  machine.files.Sharing().SetLockWait(30ms);
  const RaisedError raised = RaisedBy([&] { machine.files.OpenLocked(1, "CATLOG.CFG"); });
  ::close(fd);
  return raised;
}

TEST(LockHolder, AHolderProcHidesIsSaidToBeUnseen) {
  for (const bool no_locks : {false, true}) {
    HiddenProcHost host;
    host.no_locks = no_locks;
    TestMachine machine(host);
    const RaisedError raised = OpenLockedAgainstAHeldFlock(machine);
    EXPECT_EQ(raised.number, error::kPermissionDenied) << no_locks;
    EXPECT_EQ(raised.line, "kelvor: " + machine.HostPath("CATLOG.CFG").string() +
                               ": held by another program (open for reading); " +
                               "held by a process kelvor cannot see")
        << no_locks;
  }
}

TEST(LockHolder, TheWaitsReportNamesTheHolder) {
  TestMachine machine;
  const RaisedError raised = OpenLockedAgainstAHeldFlock(machine);
  EXPECT_NE(raised.line.find("; process " + std::to_string(::getpid()) + " of user "),
            std::string::npos)
      << raised.line;
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

}  // namespace
}  // namespace kelvor
