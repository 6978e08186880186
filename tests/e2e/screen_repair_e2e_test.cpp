// Whatever another program writes over the screen, key 2 at the menu and
// Ctrl+L at any wait for a key draw it again, cell for cell; and the
// terminal's modes the program set are there again after every stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <fstream>
#include <string>

#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e {
namespace {

// Eight lines of a broadcast (`wall`) that also leaves the terminal's pen in
// bold white on red and its cursor shown.
std::string BroadcastOverTheScreen() {
  std::string bytes = "\x1b[6;5H\x1b[1;37;41m\x1b[?25h";
  bytes += "\r\nBroadcast message from root@board (pts/3) (Sun Jan  3 06:00:00 2027):\r\n";
  for (int line = 0; line < 6; ++line) {
    bytes +=
        "The system is going down for maintenance in " + std::to_string(line) + " minutes!\r\n";
  }
  return bytes;
}

// Whether the program is blocked in its wait for keys (ppoll, as
// /proc/PID/syscall tells): all it had to draw has been written.
bool InItsWaitForKeys(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  file >> number;
  return number == std::to_string(SYS_ppoll);
}

// The screen as the program drew it once it waits for a key, garbled by a
// broadcast, then `key`: whether the screen came back the same, cell for
// cell.
::testing::AssertionResult RepairedBy(PtySession& session, std::string_view key) {
  bool waiting = false;
  for (int look = 0; look < 500 && !waiting; ++look) {
    waiting = InItsWaitForKeys(session.Pid());
    if (!waiting) session.Pump(std::chrono::milliseconds(10));
  }
  if (!waiting) return ::testing::AssertionFailure() << "the program never waited for a key";
  session.Pump();
  const std::string drawn = session.CellDump();
  session.ShowFromAnotherProgram(BroadcastOverTheScreen());
  if (session.CellDump() == drawn) return ::testing::AssertionFailure() << "nothing garbled";
  session.Type(key);
  if (session.WaitFor([&] { return session.CellDump() == drawn; })) {
    return ::testing::AssertionSuccess();
  }
  const std::string now = session.CellDump();
  std::size_t at = 0;
  while (at < now.size() && at < drawn.size() && now[at] == drawn[at]) ++at;
  const std::size_t from = at < 40 ? 0 : at - 40;
  return ::testing::AssertionFailure()
         << "not repaired by " << (key == "2" ? "2" : "Ctrl+L") << ": drawn "
         << drawn.substr(from, 80) << " | now " << now.substr(from, 80) << "\n"
         << session.ScreenDump();
}

TEST(ScreenRepair, KeyTwoAndCtrlLDrawTheGarbledMenuAgain) {
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  EXPECT_TRUE(RepairedBy(session, "2"));
  EXPECT_TRUE(RepairedBy(session, "\x0c"));
  EXPECT_TRUE(RepairedBy(session, "2"));
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

// Ctrl+L is never typed: at a question the answer stays as it was.
TEST(ScreenRepair, CtrlLDrawsAQuestionAgainAndIsNotTyped) {
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(AtTheEditorsFirstQuestion(session)) << session.ScreenDump();
  session.Type("ab");
  ASSERT_TRUE(session.WaitForText("BBS Name? ab")) << session.ScreenDump();
  EXPECT_TRUE(RepairedBy(session, "\x0c"));
  session.Type("c");
  EXPECT_TRUE(session.WaitForText("BBS Name? abc ")) << session.ScreenDump();
}

TEST(ScreenRepair, CtrlLDrawsTheChooserAgain) {
  TemporaryDrive drive;
  drive.Write("CATLOG.CFG", "");
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleTo(session, "3")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("CATLOG.CFG")) << session.ScreenDump();
  EXPECT_TRUE(RepairedBy(session, "\x0c"));
  session.Type("\x1b");
  ASSERT_TRUE(AtMenu(session)) << session.ScreenDump();
}

// Whether the process is stopped (its state in /proc is T).
bool ProcessStopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t name_end = text.rfind(')');
  return name_end != std::string::npos && text.find(" T ", name_end) == name_end + 1;
}

// The stop itself writes nothing: the process's state is looked at between
// short waits for output.
bool WaitUntilStopped(PtySession& session) {
  for (int look = 0; look < 500; ++look) {
    if (ProcessStopped(session.Pid())) return true;
    session.Pump(std::chrono::milliseconds(10));
  }
  return false;
}

// A stop the program sees (SIGTSTP) gives the terminal back, its modes
// undone; one it does not see (SIGSTOP) leaves them to whatever runs
// meanwhile, here a shell that turns the keypad back to numbers. Either
// way the continue sends the keypad mode again, so keypad 1 stays a key of
// its own and never opens menu entry 1.
TEST(TerminalModes, KeypadDigitsStayApartAfterEveryStop) {
  const std::string keypad_on = "\x1b[?1h\x1b=";  // xterm-256color's smkx and rmkx
  const std::string keypad_off = "\x1b[?1l\x1b>";
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  for (const int signal : {SIGTSTP, SIGSTOP, SIGTSTP, SIGSTOP}) {
    SCOPED_TRACE(signal);
    const std::size_t before = session.BytesReceived();
    session.Signal(signal);
    std::size_t given_back = before;
    if (signal == SIGSTOP) {
      ASSERT_TRUE(WaitUntilStopped(session));
      session.ShowFromAnotherProgram(keypad_off);
      session.Signal(SIGCONT);
    } else {
      // Nobody stops the program here (its process group has no shell): it
      // gives the terminal back and takes it again at once.
      ASSERT_TRUE(session.WaitFor(
          [&] { return session.Received().find(keypad_off, before) != std::string::npos; }));
      given_back = session.Received().find(keypad_off, before);
    }
    ASSERT_TRUE(session.WaitFor(
        [&] { return session.Received().find(keypad_on, given_back) != std::string::npos; }));
    ASSERT_TRUE(AtMenu(session)) << session.ScreenDump();
  }
  session.PressKeypadDigit(1);
  session.Type("4");  // the menu's key 4, behind keypad 1 in the type-ahead
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

}  // namespace
}  // namespace kelvor::e2e
