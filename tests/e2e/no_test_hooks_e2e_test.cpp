// The program (and the package made of it) holds none of the test hooks:
// their variables set, every write path runs to its end as without them.
// Only kelvor_hooked, built with the tests, reads them.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstddef>
#include <string>
#include <vector>

#include "e2e/support/temporary_drive.h"
#include "e2e/support/write_paths.h"

namespace kelvor::e2e {
namespace {

class WritePathWithHookVariables : public ::testing::TestWithParam<std::size_t> {};

TEST_P(WritePathWithHookVariables, RunsToItsEndAndWritesNoCount) {
  const WritePath path = WritePaths()[GetParam()];
  TemporaryDrive drive;
  path.prepare(drive);
  const std::string count_file = drive.Path("HOOKS.CNT").string();
  RunOptions options = drive.Options(path.args);
  options.env["KELVOR_TEST_KILL_AT"] = "1";  // the step's first call, and any before it
  options.env["KELVOR_TEST_CALL_COUNT"] = count_file;
  options.env["KELVOR_TEST_NO_UNNAMED"] = "1";
  PtySession session(options);
  ASSERT_TRUE(path.lead(session)) << session.ScreenDump();
  session.Type(path.keys);
  if (path.args == std::vector<std::string>{"INIT"}) {
    EXPECT_EQ(session.WaitForExit(10s), 0) << session.ScreenDump();
  } else {
    EXPECT_TRUE(
        session.WaitFor([&] { return path.acknowledged(session) + 1 == path.states.size(); }, 30s))
        << session.ScreenDump();
  }
  EXPECT_NE(session.ExitSignal(), SIGKILL);
  EXPECT_EQ(drive.Read(path.file), path.states.back());
  EXPECT_FALSE(drive.Exists("HOOKS.CNT"));
}

// INIT, menu key 1, the picks of key 3 and the count rewrite.
INSTANTIATE_TEST_SUITE_P(Paths, WritePathWithHookVariables,
                         ::testing::Range<std::size_t>(0, WritePaths().size()));

}  // namespace
}  // namespace kelvor::e2e
