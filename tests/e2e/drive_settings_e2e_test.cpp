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

}  // namespace
}  // namespace kelvor::e2e
