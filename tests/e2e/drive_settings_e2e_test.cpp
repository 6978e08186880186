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

// The key that ends the pause is dropped: the next key passes the title and
// the one after it is the menu's. Without the pause, "x" would pass the title
// and "1" would open the editor, where "4" is only typed.
TEST_F(DriveWarnings, StayOnTheTerminalUntilAKey) {
  PtySession& session = Start(BadDrives());
  ASSERT_TRUE(session.WaitForText(kMissingDrive)) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText(kHiddenDrive)) << session.ScreenDump();
  session.Type("x");
  ASSERT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
  session.Type("1");
  ASSERT_TRUE(session.WaitFor([&] { return session.RowText(15).find("Enter Selection: ") == 22; }))
      << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

TEST_F(DriveWarnings, GoToAStderrPipeWithoutAPause) {
  RunOptions options = BadDrives();
  options.stderr_to_pipe = true;
  PtySession& session = Start(options);
  EXPECT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
  EXPECT_EQ(session.StderrText(), kMissingDrive + "\n" + kHiddenDrive + "\n");
}

}  // namespace
}  // namespace kelvor::e2e
