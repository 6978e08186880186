// Saves of INIT, menu key 1 and a pick of key 3 as the real program makes
// them: on file systems without unnamed files (bindfs) or without owners and
// modes (a FAT image), and on files of other users, whose owner, group and
// mode are kept, or which are left alone when they cannot be.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "e2e/support/fuse_mount.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/report_line.h"
#include "e2e/support/temporary_drive.h"
#include "e2e/support/write_paths.h"

namespace kelvor::e2e {
namespace {

// The paths here: INIT, key 1 and the picks of key 3.
constexpr int kSavePaths = 3;

// Leads the program through the step; whether the screen then showed all
// of it done (for INIT: the program ended normally).
bool RunTheStep(const WritePath& path, PtySession& session) {
  if (!path.lead(session)) return false;
  session.Type(path.keys);
  if (path.args == std::vector<std::string>{"INIT"}) return session.WaitForExit(10s) == 0;
  return session.WaitFor([&] { return path.acknowledged(session) + 1 == path.states.size(); }, 30s);
}

struct FileSystemCase {
  FuseMount::Kind kind;
  int path;
};

class SavesOnAFileSystem : public ::testing::TestWithParam<FileSystemCase> {};

TEST_P(SavesOnAFileSystem, WorkAsOnAnyDiskAndLeaveNothing) {
  std::string problem;
  const std::unique_ptr<FuseMount> mount = FuseMount::Make(GetParam().kind, problem);
  if (!mount) {
    if (MountsRequired()) FAIL() << problem;
    GTEST_SKIP() << problem;
  }
  const WritePath path = WritePaths()[static_cast<std::size_t>(GetParam().path)];
  TemporaryDrive drive(mount->Point());
  path.prepare(drive);
  {
    PtySession session(drive.Options(path.args));
    ASSERT_TRUE(RunTheStep(path, session)) << session.ScreenDump();
  }
  EXPECT_EQ(drive.Read(path.file), path.states.back());
  if (path.name == "key 3 picks") {
    EXPECT_TRUE(drive.Read("Catlog.Dat").starts_with("Main Board"));
  }
  EXPECT_EQ(LeftoversIn(drive), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavesOnAFileSystem,
                         ::testing::Values(FileSystemCase{FuseMount::Kind::Passthrough, 0},
                                           FileSystemCase{FuseMount::Kind::Passthrough, 1},
                                           FileSystemCase{FuseMount::Kind::Passthrough, 2},
                                           FileSystemCase{FuseMount::Kind::FatImage, 0},
                                           FileSystemCase{FuseMount::Kind::FatImage, 1},
                                           FileSystemCase{FuseMount::Kind::FatImage, 2}),
                         [](const auto& param_info) {
                           return std::string(param_info.param.kind == FuseMount::Kind::Passthrough
                                                  ? "Bindfs"
                                                  : "Fat") +
                                  std::to_string(param_info.param.path);
                         });

// The root of a FAT file system keeps no change time: a file another
// program makes there is still seen by the chooser.
TEST(SavesOnAFatImage, TheRootShowsWhatAnotherProgramAdded) {
  std::string problem;
  const std::unique_ptr<FuseMount> mount = FuseMount::Make(FuseMount::Kind::FatImage, problem);
  if (!mount) {
    if (MountsRequired()) FAIL() << problem;
    GTEST_SKIP() << problem;
  }
  const std::filesystem::path root = mount->Point();
  { std::ofstream(root / "CATLOG.CFG") << "x\r\n"; }
  RunOptions options;
  options.env["KELVOR_DRIVE_C"] = root.string();
  options.working_directory = root.string();
  PtySession session(options);
  ASSERT_TRUE(PassTheTitleTo(session, "3"));
  ASSERT_TRUE(session.WaitForText("CATLOG.CFG")) << session.ScreenDump();
  session.Type("\x1b");
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  { std::ofstream(root / "LATER.CFG") << "y\r\n"; }
  session.Type("3");
  EXPECT_TRUE(session.WaitForText("LATER.CFG")) << session.ScreenDump();
}

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr gid_t kOtherGroup = 100;   // users

struct stat StatusOf(const std::filesystem::path& file) {
  struct stat status {};
  ::stat(file.c_str(), &status);
  return status;
}

// Only root can give files to other users and run the program as another.
bool CanActForOthers() {
  return ::geteuid() == 0;
}

class SavesForOtherUsers : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (CanActForOthers()) return;
    if (MountsRequired()) FAIL() << "CI runs as root";
    GTEST_SKIP() << "not root";
  }
};

// Root saves a file of the board's account: it stays the account's, with
// its group and mode; a second name of it keeps the old content.
TEST_P(SavesForOtherUsers, KeepTheOwnerGroupAndMode) {
  const WritePath path = WritePaths()[static_cast<std::size_t>(GetParam())];
  TemporaryDrive drive;
  path.prepare(drive);
  const std::filesystem::path file = drive.Path(path.file);
  ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  drive.MakeDirectory("LINKS");
  std::filesystem::create_hard_link(file, drive.Path("LINKS/SECOND"));
  {
    PtySession session(drive.Options(path.args));
    ASSERT_TRUE(RunTheStep(path, session)) << session.ScreenDump();
  }
  EXPECT_EQ(drive.Read(path.file), path.states.back());
  const struct stat after = StatusOf(file);
  EXPECT_EQ(after.st_uid, kOtherUser);
  EXPECT_EQ(after.st_gid, kOtherGroup);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  // A replacement breaks the link, as git and sed -i do.
  EXPECT_EQ(drive.Read("LINKS/SECOND"), path.states.front());
  EXPECT_EQ(LeftoversIn(drive), 0);
}

// Another user saves root's file that all may write: the save would give
// it to that user, so nothing is saved, and stderr says whose it is.
TEST_P(SavesForOtherUsers, OfAFileTheyCannotKeepChangeNothing) {
  const WritePath path = WritePaths()[static_cast<std::size_t>(GetParam())];
  TemporaryDrive drive;
  path.prepare(drive);
  const std::filesystem::path file = drive.Path(path.file);
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(drive.Path().c_str(), 0777), 0);
  RunOptions options = drive.Options(path.args);
  options.user = static_cast<int>(kOtherUser);
  options.group = static_cast<int>(kOtherGroup);
  options.env["HOME"] = drive.Path().string();
  options.stderr_to_pipe = true;
  PtySession session(options);
  ASSERT_TRUE(path.lead(session)) << session.ScreenDump();
  session.Type(path.keys);
  EXPECT_TRUE(WaitForReportLine(session, "Path/File access error")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  EXPECT_NE(session.StderrText().find(": access refused (write); belongs to root; kelvor could not "
                                      "keep its owner; run kelvor as root"),
            std::string::npos)
      << session.StderrText();
  EXPECT_EQ(drive.Read(path.file), path.states.front());
  EXPECT_EQ(StatusOf(file).st_uid, 0u);
  EXPECT_EQ(LeftoversIn(drive), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavesForOtherUsers, ::testing::Range(0, kSavePaths),
                         [](const auto& param_info) {
                           return std::string(param_info.param == 0   ? "Init"
                                              : param_info.param == 1 ? "KeyOne"
                                                                      : "APickOfKeyThree");
                         });

}  // namespace
}  // namespace kelvor::e2e
