// The line that follows the error report on stderr, in the real program,
// for failures whose error number alone would send the user the wrong way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/support/fuse_mount.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/report_line.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e {
namespace {

// The last line the program wrote to stderr, without its line end.
std::string LastStderrLineOf(PtySession& session) {
  std::string text = session.StderrText();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const std::size_t start = text.rfind('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

TEST(ErrorHintsEndToEnd, AReadOnlyMountIsNoPermissionRefusal) {
  std::string problem;
  const std::unique_ptr<FuseMount> mount =
      FuseMount::Make(FuseMount::Kind::ReadOnlyPassthrough, problem);
  if (!mount) {
    if (MountsRequired()) FAIL() << problem;
    GTEST_SKIP() << problem;
  }
  RunOptions options;
  options.args = {"INIT"};
  options.env["KELVOR_DRIVE_C"] = mount->Point().string();
  options.working_directory = mount->Point().string();
  options.stderr_to_pipe = true;
  PtySession session(options);
  ASSERT_TRUE(WaitForReportLine(session, "Path/File access error")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  EXPECT_EQ(LastStderrLineOf(session),
            "kelvor: " + mount->Point().string() +
                "/KELVOR.DAT: read-only file system (open for writing); mount it read-write, or "
                "choose a file on a disk that can be written");
}

}  // namespace
}  // namespace kelvor::e2e
