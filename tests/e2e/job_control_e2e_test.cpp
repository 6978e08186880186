// Ctrl+Z and the hang-up, with the real program under a shell: Ctrl+Z stops
// it as SIGTSTP would and `fg` brings it back; where nobody could continue
// it, Ctrl+Z only beeps; and a terminal that goes away ends it even when no
// SIGHUP comes.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e {
namespace {

// An interactive bash in the terminal, with job control, its prompt known.
RunOptions UnderAnInteractiveShell(const TemporaryDrive& drive) {
  RunOptions options = drive.Options();
  options.program = "/bin/bash";
  options.args = {"--norc", "--noprofile", "-i"};
  options.env["PS1"] = "shell> ";
  return options;
}

// Ctrl+Z typed at the menu and at a question: the shell reports the job
// stopped, `fg` draws the screen again as it was, and the keys go on.
TEST(CtrlZ, StopsTheProgramUnderAShellAndFgBringsItBack) {
  TemporaryDrive drive;
  PtySession session(UnderAnInteractiveShell(drive));
  ASSERT_TRUE(session.WaitForText("shell> ")) << session.ScreenDump();
  session.Type(std::string(KELVOR_BINARY) + "\r");
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  const std::string menu = session.CellDump();
  session.Type("\x1a");
  ASSERT_TRUE(session.WaitForText("Stopped")) << session.ScreenDump();
  EXPECT_FALSE(session.AlternateScreen());
  session.Type("fg\r");
  ASSERT_TRUE(session.WaitFor([&] { return session.CellDump() == menu; })) << session.ScreenDump();
  EXPECT_TRUE(session.AlternateScreen());

  session.Type("1");
  ASSERT_TRUE(session.WaitForText("continue? ")) << session.ScreenDump();
  session.Type("y\rab");
  ASSERT_TRUE(session.WaitForText("BBS Name? ab")) << session.ScreenDump();
  session.Type("\x1a");
  ASSERT_TRUE(session.WaitFor([&] { return !session.AlternateScreen(); })) << session.ScreenDump();
  session.Type("fg\r");
  ASSERT_TRUE(session.WaitForText("BBS Name? ab")) << session.ScreenDump();
  session.Type("c");
  ASSERT_TRUE(session.WaitForText("BBS Name? abc")) << session.ScreenDump();
  EXPECT_EQ(session.ScreenDump().find("fg"), std::string::npos) << session.ScreenDump();
}

// Ctrl+Z in the chooser: its mouse reports go with the terminal and come
// back after `fg`.
TEST(CtrlZ, TakesTheMouseReportsOffWhileStopped) {
  const std::string on = "\x1b[?1000h\x1b[?1006h";
  const std::string off = "\x1b[?1006l\x1b[?1000l";
  TemporaryDrive drive;
  drive.Write("CATLOG.CFG", "");
  PtySession session(UnderAnInteractiveShell(drive));
  ASSERT_TRUE(session.WaitForText("shell> ")) << session.ScreenDump();
  session.Type(std::string(KELVOR_BINARY) + "\r");
  ASSERT_TRUE(PassTheTitleTo(session, "3")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("CATLOG.CFG")) << session.ScreenDump();
  const std::size_t before = session.BytesReceived();
  session.Type("\x1a");
  ASSERT_TRUE(session.WaitForText("Stopped")) << session.ScreenDump();
  const std::size_t stopped = session.Received().find(off, before);
  EXPECT_NE(stopped, std::string::npos);
  EXPECT_EQ(session.Received().find(on, before), std::string::npos);
  session.Type("fg\r");
  ASSERT_TRUE(session.WaitFor([&] {
    return session.Received().find(on, before) != std::string::npos;
  })) << session.ScreenDump();
  session.Type("\x1b");
  ASSERT_TRUE(AtMenu(session)) << session.ScreenDump();
}

// Where the program cannot be stopped, Ctrl+Z beeps and nothing changes:
// as the first process of its terminal (as in a new tmux window) no shell
// could continue it; started with SIGTSTP ignored, whoever started it wants
// it never stopped.
void ExpectCtrlZOnlyBeeps(PtySession& session) {
  const std::string menu = session.CellDump();
  const std::size_t before = session.BytesReceived();
  const int bells = session.Bells();
  session.Type("\x1a");
  ASSERT_TRUE(session.WaitFor([&] { return session.Bells() > bells; })) << session.ScreenDump();
  EXPECT_EQ(session.Bells(), bells + 1);
  EXPECT_EQ(session.CellDump(), menu);
  EXPECT_TRUE(session.AlternateScreen());
  EXPECT_EQ(session.Received().substr(before), "\a");  // the bell alone
  session.Type("4");
}

TEST(CtrlZ, OnlyBeepsAsTheFirstProcessOfTheTerminal) {
  TemporaryDrive drive;
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  ExpectCtrlZOnlyBeeps(session);
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

TEST(CtrlZ, OnlyBeepsWhenStartedWithTheStopIgnored) {
  TemporaryDrive drive;
  PtySession session(UnderAnInteractiveShell(drive));
  ASSERT_TRUE(session.WaitForText("shell> ")) << session.ScreenDump();
  // A job of its own (a subshell the shell can stop), the stop ignored.
  session.Type("(trap '' TSTP; exec " + std::string(KELVOR_BINARY) + "); echo ended-$?\r");
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  ExpectCtrlZOnlyBeeps(session);
  EXPECT_TRUE(session.WaitForText("ended-0")) << session.ScreenDump();
}

// The terminal goes away while its controlling process (the shell that
// started the program) ignores SIGHUP, so none reaches the program: the end
// of its keyboard ends it all the same, at once.
TEST(HangUp, EndsTheProgramWhenNoSignalComes) {
  TemporaryDrive drive;
  RunOptions options = drive.Options();
  options.program = "/bin/sh";
  // The shell waits for the program and reports its status: it is not
  // replaced by it.
  options.args = {"-c", "trap '' HUP; \"$0\"; exit $?", KELVOR_BINARY};
  PtySession session(options);
  ASSERT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
  session.HangUp();
  EXPECT_TRUE(session.WaitForExit(std::chrono::seconds(1)).has_value());
}

}  // namespace
}  // namespace kelvor::e2e
