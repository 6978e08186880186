// Picks typed while the program waits for the lock of the configuration,
// held from outside: all of them reach the file, in order, past the 15 keys
// of type-ahead, and none rings the bell.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/lock_wait_board.h"
#include "e2e/support/pty_session.h"

namespace kelvor::e2e {
namespace {

// A configuration of no entries, on the board of four directories.
std::vector<std::string> ConfigOfNoEntries() {
  std::vector<std::string> lines;
  for (int line = 1; line <= 20; ++line) lines.push_back("setting " + std::to_string(line));
  lines.push_back("0");
  return lines;
}

class LockWaitBoard : public FourAreaBoard {
 public:
  LockWaitBoard() : FourAreaBoard(ConfigOfNoEntries()) {}
  // The paths of the entries on disk, in their order.
  std::vector<std::string> PickedPaths() const {
    const std::vector<std::string> lines = ConfigLines();
    std::vector<std::string> paths;
    for (std::size_t line = 22; line < lines.size(); line += 2) paths.push_back(lines[line]);
    return paths;
  }
};

// The lock on a file, taken by this test process as another program would.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR)) {
    locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
  }
  ~HeldLock() { Release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool Locked() const { return locked_; }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

// The bytes typed into the program's terminal that it has not read yet, or
// -1 when its terminal cannot be looked at.
int UnreadTerminalBytes(pid_t pid) {
  const std::string terminal = "/proc/" + std::to_string(pid) + "/fd/0";
  const int fd = ::open(terminal.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  int waiting = -1;
  if (::ioctl(fd, FIONREAD, &waiting) != 0) waiting = -1;
  ::close(fd);
  return waiting;
}

// Waits up to eight seconds: the program gives up on the lock after ten,
// and what this run waits for must come while it still waits.
bool WaitForLockWaitState(PtySession& session, const std::function<bool()>& condition) {
  return WaitWhilePumping(session, nullptr, condition, 8s);
}

TEST(LockWaitKeys, PicksTypedWhileALockIsHeldAreAllAdded) {
  LockWaitBoard board;
  PtySession session(board.Options());
  ASSERT_TRUE(ToDirectoryStep(session)) << session.ScreenDump();

  HeldLock lock(board.Path("CATLOG.CFG").string());
  ASSERT_TRUE(lock.Locked());
  session.Type("1\r");
  ASSERT_TRUE(WaitForLockWaitState(session, [&] { return SleepsBetweenLockTries(session.Pid()); }))
      << "never waited for the lock";
  // Nine more picks, 18 keys, taken off the terminal while the lock is held.
  const std::string picks = "2\r3\r4\r1\r2\r3\r4\r1\r2\r";
  session.Type(picks);
  ASSERT_TRUE(WaitForLockWaitState(session, [&] {
    return UnreadTerminalBytes(session.Pid()) == 0 && SleepsBetweenLockTries(session.Pid());
  })) << "the keys were not taken during the wait";
  lock.Release();

  std::vector<std::string> expected;
  for (const char pick : "1" + picks) {
    if (pick >= '1' && pick <= '4') expected.push_back(AreaPath(pick - '0'));
  }
  ASSERT_TRUE(
      WaitForLockWaitState(session, [&] { return board.PickedPaths().size() >= expected.size(); }))
      << board.PickedPaths().size() << " of " << expected.size() << "\n"
      << session.ScreenDump();
  // The picks are all committed: the prompt waits with nothing typed.
  ASSERT_TRUE(session.WaitFor([&] {
    return session.RowText(session.CursorRow()).find("Directory to Add? ") == 0 &&
           session.CursorColumn() == 19;
  })) << session.ScreenDump();
  EXPECT_EQ(board.PickedPaths(), expected);
  EXPECT_EQ(session.Bells(), 0);
  session.Type("0\r");
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace kelvor::e2e
