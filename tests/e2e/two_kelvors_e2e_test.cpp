// Two kelvor processes on one configuration, as two windows of one user:
// picks typed ahead in both at once all reach the file, the second names the
// first on row 25, and a new configuration made in one while the other picks
// replaces the file with the pick after it. A lock held by a stopped process
// ends the pick's wait with "Permission denied", and Ctrl+C still breaks it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/config_labels.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/report_line.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e {
namespace {

std::vector<std::string> FreshConfig() {
  std::vector<std::string> lines;
  for (int line = 1; line <= 20; ++line) lines.push_back("setting " + std::to_string(line));
  lines.insert(lines.end(), {"1", " Torvi Software Design", "VORNTAB"});
  return lines;
}

// One conference of four directories; KELVOR.DAT names its CNAMES.
class Board : public TemporaryDrive {
 public:
  Board() {
    std::string list;
    for (int i = 1; i <= 4; ++i) list += ListRecord(AreaPath(i), "ignored", AreaDescription(i));
    Write("PCB/DIR1", list);
    Write("PCB/CNAMES", CnamesBlock("Main", "C:\\PCB\\DIR1"));
    Write("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
    Write("CATLOG.CFG", CrLf(FreshConfig()));
  }
  std::vector<std::string> ConfigLines() const {
    std::vector<std::string> lines;
    const std::string bytes = Read("CATLOG.CFG");
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) break;
      lines.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  int EntriesOnDisk() const {
    const std::size_t lines = ConfigLines().size();
    return lines < 21 ? -1 : static_cast<int>(lines - 21) / 2;
  }
};

// Key 3, CATLOG.CFG, conference 1: the session waits at "Directory to Add".
bool ToDirectoryStep(PtySession& session) {
  if (!ChooseCatlogCfgWithKeyThree(session)) return false;
  if (!session.WaitForText("Choose Conference (or Y = more)? ")) return false;
  session.Type("1\r");
  return session.WaitForText("Directory to Add? ");
}

// Waits for a condition that output of neither session need announce (a
// file on disk, a process's state), pumping both meanwhile.
bool WaitWhilePumping(PtySession& one, PtySession* other, const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    if (condition()) return true;
    one.Pump(10ms);
    if (other != nullptr) other->Pump();
  } while (std::chrono::steady_clock::now() < deadline);
  return condition();
}

// The login name of this process's user, whom the other kelvor runs as.
std::string OwnUserName() {
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr ? entry->pw_name : "user " + std::to_string(::geteuid());
}

std::string Note(pid_t other) {
  return "CATLOG.CFG is open in another kelvor (process " + std::to_string(other) + ", user " +
         OwnUserName() + ")";
}

bool RowHolds(PtySession& session, int row, const std::string& text) {
  return session.RowText(row).find(text) != std::string::npos;
}

TEST(TwoKelvors, PicksTypedAheadInBothAllReachTheFile) {
  Board board;
  PtySession first(board.Options());
  ASSERT_TRUE(ToDirectoryStep(first)) << first.ScreenDump();
  PtySession second(board.Options());
  ASSERT_TRUE(ToDirectoryStep(second)) << second.ScreenDump();
  EXPECT_TRUE(second.WaitFor([&] { return RowHolds(second, 25, Note(first.Pid())); }))
      << second.ScreenDump();
  EXPECT_EQ(second.DosForeground(25, 41), 15);
  EXPECT_TRUE(second.Blink(25, 41));
  EXPECT_EQ(first.RowText(25), std::string(80, ' ')) << "the first had the file alone";

  // Six picks at a time in each: what fits the keyboard buffer of the PC.
  constexpr int kRounds = 5;
  int expected = 1;
  for (int round = 0; round < kRounds; ++round) {
    first.Type("1\r2\r1\r2\r1\r2\r");
    second.Type("3\r4\r3\r4\r3\r4\r");
    expected += 12;
    ASSERT_TRUE(WaitWhilePumping(first, &second, [&] { return board.EntriesOnDisk() == expected; }))
        << board.EntriesOnDisk() << " of " << expected;
  }
  const std::vector<std::string> lines = board.ConfigLines();
  EXPECT_EQ(lines[20], std::to_string(expected));
  std::map<std::string, int> picked;
  for (std::size_t line = 23; line + 1 < lines.size(); line += 2) ++picked[lines[line + 1]];
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(picked[AreaPath(i)], 3 * kRounds) << i;
  EXPECT_EQ(first.Bells(), 0);
  EXPECT_EQ(second.Bells(), 0);

  // A new configuration in the first window while the second still picks:
  // it says so, replaces the file, and the next pick lands on the new file.
  // The only conference was chosen at the end-of-list prompt: the picking
  // ends with the directory step.
  first.Type("0\r");
  ASSERT_TRUE(first.WaitForText("Enter Selection:")) << first.ScreenDump();
  first.Type("1");
  ASSERT_TRUE(first.WaitForText("if it already exists, continue? ")) << first.ScreenDump();
  EXPECT_TRUE(RowHolds(first, 25, Note(second.Pid()))) << first.ScreenDump();
  first.Type("\r");
  for (const std::string& label : kLabels) {
    ASSERT_TRUE(first.WaitForText(label + "? ")) << label << first.ScreenDump();
    first.Type("7\r");
  }
  ASSERT_TRUE(first.WaitForText("Enter Selection:")) << first.ScreenDump();
  EXPECT_EQ(first.RowText(25), std::string(80, ' ')) << "the note goes with the operation";
  EXPECT_EQ(board.EntriesOnDisk(), 1) << "the new file replaced the picks";
  second.Type("4\r");
  ASSERT_TRUE(WaitWhilePumping(second, nullptr, [&] { return board.EntriesOnDisk() == 2; }))
      << second.ScreenDump();
  const std::vector<std::string> after = board.ConfigLines();
  EXPECT_EQ(after[20], "2");
  EXPECT_EQ(after[23], " " + AreaDescription(4));
  EXPECT_EQ(after[24], AreaPath(4));

  second.Type("0\r");
  ASSERT_TRUE(second.WaitForText("Enter Selection:")) << second.ScreenDump();
  EXPECT_EQ(second.RowText(25), std::string(80, ' '));
  second.Type("4");
  first.Type("4");
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_EQ(first.WaitForExit(), 0);
}

// A process that took the lock on CATLOG.CFG and was stopped (Ctrl+Z in
// its window, say) before it let go.
class StoppedHolder {
 public:
  explicit StoppedHolder(const std::string& path) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(path.c_str(), O_RDWR);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      ::raise(SIGSTOP);
      ::_exit(0);
    }
    int status = 0;
    stopped_ = ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }
  ~StoppedHolder() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  StoppedHolder(const StoppedHolder&) = delete;
  StoppedHolder& operator=(const StoppedHolder&) = delete;
  bool Stopped() const { return stopped_; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool stopped_ = false;
};

// Whether the program sleeps between two tries at the lock (a key wait
// sleeps in poll, not there): the kernel's wait channel tells, or else the
// system call it is in.
bool WaitsForTheLock(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::string where;
  std::ifstream(proc + "/wchan") >> where;
  if (where.find("nanosleep") != std::string::npos) return true;
  long call = -1;
  std::ifstream(proc + "/syscall") >> call;
#ifdef SYS_nanosleep
  if (call == SYS_nanosleep) return true;
#endif
  return call == SYS_clock_nanosleep;
}

TEST(TwoKelvors, CtrlCBreaksTheWaitForALockHeldByAStoppedProcess) {
  Board board;
  const std::string before = board.Read("CATLOG.CFG");
  StoppedHolder holder(board.Path("CATLOG.CFG").string());
  ASSERT_TRUE(holder.Stopped());
  PtySession session(board.Options());
  ASSERT_TRUE(ToDirectoryStep(session)) << session.ScreenDump();
  session.Type("1\r");
  ASSERT_TRUE(WaitWhilePumping(session, nullptr, [&] { return WaitsForTheLock(session.Pid()); }))
      << "never waited for the lock";
  session.Type("\x03");
  ASSERT_TRUE(session.WaitForText("*Break*")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  EXPECT_EQ(board.Read("CATLOG.CFG"), before);
}

TEST(TwoKelvors, TheWaitForALockHeldByAStoppedProcessEndsWithPermissionDenied) {
  Board board;
  const std::string before = board.Read("CATLOG.CFG");
  StoppedHolder holder(board.Path("CATLOG.CFG").string());
  ASSERT_TRUE(holder.Stopped());
  RunOptions options = board.Options();
  options.stderr_to_pipe = true;
  PtySession session(options);
  ASSERT_TRUE(ToDirectoryStep(session)) << session.ScreenDump();
  session.Type("1\r");
  ASSERT_TRUE(WaitWhilePumping(session, nullptr, [&] { return WaitsForTheLock(session.Pid()); }));
  // Ten seconds of waiting, then the error report.
  ASSERT_TRUE(session.WaitFor(
      [&] {
        for (int row = 1; row <= 25; ++row)
          if (IsReportLine(session.RowText(row), "Permission denied")) return true;
        return false;
      },
      15s))
      << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  EXPECT_EQ(board.Read("CATLOG.CFG"), before);
  // The holder is named: this test's own child, no kelvor.
  const std::string named = "held by another program (open for reading); process " +
                            std::to_string(holder.Pid()) + " of user " + OwnUserName() +
                            " (not a kelvor) holds it; close the file there first";
  EXPECT_NE(session.StderrText().find(named), std::string::npos) << session.StderrText();
}

}  // namespace
}  // namespace kelvor::e2e
