// Two kelvor processes on one configuration, as two windows of one user:
// picks typed ahead in both at once all reach the file, the second names the
// first on row 25, and a new configuration made in one while the other picks
// replaces the file with the pick after it. A lock held by a stopped process
// ends the pick's wait with "Permission denied", and Ctrl+C still breaks it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/config_labels.h"
#include "e2e/support/lock_wait_board.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/report_line.h"

namespace kelvor::e2e {
namespace {

std::vector<std::string> FreshConfig() {
  std::vector<std::string> lines;
  for (int line = 1; line <= 20; ++line) lines.push_back("setting " + std::to_string(line));
  lines.insert(lines.end(), {"1", " Torvi Software Design", "VORNTAB"});
  return lines;
}

// The board of four directories under a fresh configuration of one entry.
class Board : public FourAreaBoard {
 public:
  Board() : FourAreaBoard(FreshConfig()) {}
  int EntriesOnDisk() const {
    const std::size_t lines = ConfigLines().size();
    return lines < 21 ? -1 : static_cast<int>(lines - 21) / 2;
  }
};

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

TEST(TwoKelvors, CtrlCBreaksTheWaitForALockHeldByAStoppedProcess) {
  Board board;
  const std::string before = board.Read("CATLOG.CFG");
  StoppedHolder holder(board.Path("CATLOG.CFG").string());
  ASSERT_TRUE(holder.Stopped());
  PtySession session(board.Options());
  ASSERT_TRUE(ToDirectoryStep(session)) << session.ScreenDump();
  session.Type("1\r");
  ASSERT_TRUE(WaitWhilePumping(session, nullptr, [&] {
    return SleepsBetweenLockTries(session.Pid());
  })) << "never waited for the lock";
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
  ASSERT_TRUE(
      WaitWhilePumping(session, nullptr, [&] { return SleepsBetweenLockTries(session.Pid()); }));
  // Ten seconds of waiting, then the error report.
  ASSERT_TRUE(WaitForReportLine(session, "Permission denied", 15s)) << session.ScreenDump();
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
