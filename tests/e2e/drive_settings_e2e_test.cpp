// Drive settings that cannot be used are named on stderr before the screen
// opens; on a terminal they stay until a key (or a short pause) moves on.
#include "e2e/shell_fixture.h"

namespace kelvor::e2e {
namespace {

const std::string kMissingDrive = "kelvor: drive D: /nonexistent: no such directory; not mounted";
const std::string kHiddenDrive = "kelvor: no drive D:, so the file chooser never offers E:";

class DriveWarnings : public ShellTest {
 protected:
  RunOptions BadDrives() const {
    RunOptions options = Options();
    options.env["KELVOR_DRIVE_D"] = "/nonexistent";
    options.env["KELVOR_DRIVE_E"] = directory_.string();
    return options;
  }
};

// The title screen, `key` past it, and key 4 at the menu: whether the
// program ended with status 0.
bool PassTheTitleWithAndExit(PtySession& session, std::string_view key) {
  if (!session.WaitForTextAt(16, 4, kBoxBottom)) return false;
  session.Type(key);
  if (!session.WaitFor([&] { return session.RowText(15).find("Enter Selection: ") == 22; }))
    return false;
  session.Type("4");
  return session.WaitForExit() == 0;
}

// The key that ends the pause is dropped: the next key passes the title and
// the one after it is the menu's. Without the pause, "x" would pass the title
// and "1" would open the editor, where "4" is only typed.
TEST_F(DriveWarnings, StayOnTheTerminalUntilAKey) {
  PtySession& session = Start(BadDrives());
  ASSERT_TRUE(session.WaitForText(kMissingDrive)) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText(kHiddenDrive)) << session.ScreenDump();
  session.Type("x");
  EXPECT_TRUE(PassTheTitleWithAndExit(session, "1")) << session.ScreenDump();
}

TEST_F(DriveWarnings, GoToAStderrPipeWithoutAPause) {
  RunOptions options = BadDrives();
  options.stderr_to_pipe = true;
  PtySession& session = Start(options);
  EXPECT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
  EXPECT_EQ(session.StderrText(), kMissingDrive + "\n" + kHiddenDrive + "\n");
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The program's last screen covers what stood on the terminal before it:
// on a terminal the warnings come again after the end, under that screen.
TEST_F(DriveWarnings, ComeAgainAfterTheEndOnATerminal) {
  PtySession& session = Start(BadDrives());
  ASSERT_TRUE(session.WaitForText(kHiddenDrive)) << session.ScreenDump();
  session.Type("x");
  ASSERT_TRUE(PassTheTitleWithAndExit(session, " ")) << session.ScreenDump();
  const std::string received = session.Received();
  EXPECT_EQ(CountOf(received, kMissingDrive), 2u);
  EXPECT_EQ(CountOf(received, kHiddenDrive), 2u);
  EXPECT_GT(received.rfind(kMissingDrive), received.rfind("Exit to Dos"));
  EXPECT_TRUE(session.WaitForText(kMissingDrive)) << session.ScreenDump();
  EXPECT_TRUE(session.WaitForText(kHiddenDrive)) << session.ScreenDump();
}

TEST_F(DriveWarnings, StandOnceInAStderrFile) {
  RunOptions options = BadDrives();
  options.stderr_to_pipe = true;
  PtySession& session = Start(options);
  ASSERT_TRUE(PassTheTitleWithAndExit(session, " ")) << session.ScreenDump();
  EXPECT_EQ(session.StderrText(), kMissingDrive + "\n" + kHiddenDrive + "\n");
  EXPECT_EQ(session.Received().find(kMissingDrive), std::string::npos);
}

// The shell line that runs the program with a drive that cannot be used and
// then says how it ended and whether the terminal's settings are still
// those the shell had: "same-<status>" or "changed-<status>".
std::string RunWithABadDriveAndReport(const std::string& program) {
  return "s=$(stty -g); KELVOR_DRIVE_D=/nonexistent " + program +
         "; e=$?; if [ \"$s\" = \"$(stty -g)\" ]; then echo same-$e; else echo changed-$e; fi";
}

// Ctrl+C while the warnings stand is the break, as it is on the screen: the
// program ends with status 1 and "*Break*", and the shell that waits for it
// (an interactive one, or one that only runs a command line, as a tmux
// window does) goes on, with the terminal as it was.
TEST(DriveWarningsBreak, EndsTheProgramAndNotTheShell) {
  struct ShellKind {
    std::string name;
    bool interactive;
  };
  for (const ShellKind& kind : {ShellKind{"interactive", true}, ShellKind{"command", false}}) {
    SCOPED_TRACE(kind.name);
    TemporaryDrive drive;
    RunOptions options = drive.Options();
    options.program = "/bin/bash";
    const std::string line = RunWithABadDriveAndReport(ProgramUnderTest());
    if (kind.interactive) {
      options.args = {"--norc", "--noprofile", "-i"};
      options.env["PS1"] = "shell> ";
    } else {
      options.args = {"-c", line + "; echo shell-goes-on"};
    }
    PtySession session(options);
    if (kind.interactive) {
      ASSERT_TRUE(session.WaitForText("shell> ")) << session.ScreenDump();
      session.Type(line + "; echo shell-goes-on\r");
    }
    ASSERT_TRUE(session.WaitForText(kMissingDrive)) << session.ScreenDump();
    session.Type("\x03");
    EXPECT_TRUE(session.WaitForText("same-1")) << session.ScreenDump();
    EXPECT_TRUE(session.WaitForText("shell-goes-on")) << session.ScreenDump();
    EXPECT_NE(session.ScreenDump().find("*Break*"), std::string::npos) << session.ScreenDump();
    EXPECT_EQ(session.ScreenDump().find(kTitleLine), std::string::npos) << session.ScreenDump();
  }
}

}  // namespace
}  // namespace kelvor::e2e
