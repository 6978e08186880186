// Saves on a machine that other users share, as root with a second user
// (uid 65534) at work in the same directories: links that user planted in
// a shared lists directory are not written through, the access lists of
// saved files are exactly the old ones, a reader's lock is named, and the
// in-use note names the other kelvor's user.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/report_line.h"
#include "e2e/support/temporary_drive.h"
#include "e2e/support/write_paths.h"

namespace kelvor::e2e {
namespace {

using namespace std::chrono_literals;

constexpr uid_t kSharingUser = 65534;  // nobody
constexpr gid_t kSharingGroup = 65534;

// Only root can act as the second user; without root the tests say why
// they do not run, and under CI=true that is a failure.
class SharedHost : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() == 0) return;
    if (std::getenv("CI") != nullptr) FAIL() << "CI runs as root";
    GTEST_SKIP() << "not root: the second user cannot be played";
  }
};

// Runs `work` in a child process as the second user; whether it returned
// true.
bool AsSharingUser(const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool done = ::setgroups(0, nullptr) == 0 && ::setgid(kSharingGroup) == 0 &&
                      ::setuid(kSharingUser) == 0 && work();
    ::_exit(done ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A lists directory anyone may add to, as /tmp is: sticky and
// world-writable; the drive's root itself here.
void MakeShared(const TemporaryDrive& drive) {
  ASSERT_EQ(::chmod(drive.Path().c_str(), 01777), 0);
}

// Root's own file out of the second user's reach, which the planted link
// points at.
std::filesystem::path RootsSecret(const TemporaryDrive& drive, const std::string& name,
                                  const std::string& bytes) {
  drive.Write("PRIVATE/" + name, bytes);
  ::chmod(drive.Path("PRIVATE").c_str(), 0700);
  ::chmod(drive.Path("PRIVATE/" + name).c_str(), 0600);
  return drive.Path("PRIVATE/" + name);
}

// The second user plants `name` in the drive's root as a link to `target`.
bool PlantLink(const TemporaryDrive& drive, const std::string& name,
               const std::filesystem::path& target) {
  const std::string link = drive.Path(name).string();
  return AsSharingUser([&] { return ::symlink(target.c_str(), link.c_str()) == 0; });
}

bool IsLink(const std::filesystem::path& path) {
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

std::string SharedLinkText(const std::string& name) {
  return name + " is a link that uid 65534 made in a shared directory; kelvor will not write " +
         "through it";
}

struct PlantedCase {
  const char* name;
  std::vector<std::string> args;
  const char* file;
  // Leads the program to the step that writes `file`, and starts it.
  std::function<bool(PtySession&)> start;
};

// Each write of the program through a link the second user planted: the
// run ends with "Path/File access error", root's file is as it was, and
// stderr names the link and its maker.
TEST_F(SharedHost, PlantedLinksAreNotWrittenThrough) {
  const std::array<PlantedCase, 3> cases = {{
      // The file is opened for its replacement before the question.
      {"INIT", {"INIT"}, "KELVOR.DAT", [](PtySession&) { return true; }},
      {"key 1",
       {},
       "CATLOG.CFG",
       [](PtySession& session) {
         if (!PassTheTitleTo(session, "1") || !session.WaitForText("continue? ")) return false;
         session.Type("y\r");
         return true;
       }},
      {"key 3",
       {},
       "CATLOG.CFG",
       [](PtySession& session) { return ChooseCatlogCfgWithKeyThree(session); }},
  }};
  for (const PlantedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDrive drive;
    const WritePath board = WritePaths()[2];  // the board of key 3
    board.prepare(drive);
    MakeShared(drive);
    // A configuration, so that key 3's chooser takes it.
    const std::string secret_bytes = board.states.front();
    const std::filesystem::path secret = RootsSecret(drive, "secret", secret_bytes);
    std::filesystem::remove(drive.Path(c.file));
    ASSERT_TRUE(PlantLink(drive, c.file, secret));

    RunOptions options = drive.Options(c.args);
    options.stderr_to_pipe = true;
    PtySession session(options);
    ASSERT_TRUE(c.start(session)) << session.ScreenDump();
    EXPECT_TRUE(WaitForReportLine(session, "Path/File access error")) << session.ScreenDump();
    EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
    EXPECT_NE(session.StderrText().find(SharedLinkText(c.file)), std::string::npos)
        << session.StderrText();
    EXPECT_EQ(drive.Read("PRIVATE/secret"), secret_bytes);
    EXPECT_EQ(std::filesystem::status(secret).permissions(), std::filesystem::perms(0600));
    EXPECT_TRUE(IsLink(drive.Path(c.file)));
  }
}

// A link that root itself made there is root's to follow.
TEST_F(SharedHost, AnOwnLinkInASharedDirectoryIsFollowed) {
  TemporaryDrive drive;
  const WritePath path = WritePaths()[2];  // the picks of key 3
  path.prepare(drive);
  MakeShared(drive);
  const std::filesystem::path kept = RootsSecret(drive, "CATLOG.CFG", path.states.front());
  std::filesystem::remove(drive.Path("CATLOG.CFG"));
  std::filesystem::create_symlink(kept, drive.Path("CATLOG.CFG"));
  PtySession session(drive.Options());
  ASSERT_TRUE(path.lead(session)) << session.ScreenDump();
  session.Type("1\r");
  ASSERT_TRUE(session.WaitFor([&] { return drive.Read("PRIVATE/CATLOG.CFG") != path.states[0]; }))
      << session.ScreenDump();
  EXPECT_EQ(drive.Read("PRIVATE/CATLOG.CFG"), path.states[1]);
  EXPECT_TRUE(IsLink(drive.Path("CATLOG.CFG")));
}

// The conference list is made anew at each key 3: a link of its name is
// replaced by a plain file, and what it pointed at is left alone.
TEST_F(SharedHost, APlantedConferenceListLinkIsReplaced) {
  TemporaryDrive drive;
  const WritePath path = WritePaths()[2];
  path.prepare(drive);
  MakeShared(drive);
  const std::string secret_bytes = "root's own\r\n";
  RootsSecret(drive, "list", secret_bytes);
  ASSERT_TRUE(PlantLink(drive, "Catlog.Dat", drive.Path("PRIVATE/list")));
  PtySession session(drive.Options());
  ASSERT_TRUE(path.lead(session)) << session.ScreenDump();
  session.Type("1\r");
  ASSERT_TRUE(session.WaitFor([&] { return drive.Read("CATLOG.CFG") == path.states[1]; }))
      << session.ScreenDump();
  EXPECT_EQ(drive.Read("PRIVATE/list"), secret_bytes);
  EXPECT_FALSE(IsLink(drive.Path("Catlog.Dat")));
  EXPECT_NE(drive.Read("Catlog.Dat").find("Main Board"), std::string::npos);
  struct stat status {};
  ASSERT_EQ(::stat(drive.Path("Catlog.Dat").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 0u);
}

// What getfacl shows of a file's access list (numeric, without the header).
std::string AccessListText(const std::filesystem::path& file) {
  const std::string command =
      "getfacl --omit-header --numeric --absolute-names '" + file.string() + "' 2>/dev/null";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    ::pclose(pipe);
  }
  return text;
}

bool SetAccessList(const std::string& arguments) {
  return std::system(("setfacl " + arguments + " 2>/dev/null").c_str()) == 0;
}

// The lists directory gives new files an entry of user 1234: a replacement
// still ends with exactly the old file's list, none where it had none.
TEST_F(SharedHost, ASavedFileKeepsExactlyItsAccessList) {
  for (const bool old_has_a_list : {false, true}) {
    SCOPED_TRACE(old_has_a_list ? "with a list" : "without a list");
    TemporaryDrive drive;
    const WritePath path = WritePaths()[2];
    path.prepare(drive);
    const std::filesystem::path file = drive.Path("CATLOG.CFG");
    ::chmod(file.c_str(), 0640);
    if (!SetAccessList("-d -m u:1234:rw '" + drive.Path().string() + "'")) {
      if (std::getenv("CI") != nullptr) {
        FAIL() << "setfacl failed";
      }
      GTEST_SKIP() << "setfacl failed (no acl package, or no lists on this file system)";
    }
    if (old_has_a_list) {
      ASSERT_TRUE(SetAccessList("-m u:4321:r '" + file.string() + "'"));
    }
    const std::string before = AccessListText(file);
    ASSERT_FALSE(before.empty());
    PtySession session(drive.Options());
    ASSERT_TRUE(path.lead(session)) << session.ScreenDump();
    session.Type("1\r");
    ASSERT_TRUE(session.WaitFor([&] { return drive.Read("CATLOG.CFG") == path.states[1]; }))
        << session.ScreenDump();
    EXPECT_EQ(AccessListText(file), before);
    EXPECT_EQ(AccessListText(file).find("user:1234"), std::string::npos);
    // A new file keeps what the directory gives it.
    EXPECT_NE(AccessListText(drive.Path("Catlog.Dat")).find("user:1234:rw-"), std::string::npos);
  }
}

// The second user, who may only read the configuration, locks it and
// stops: root's pick waits, then the report names who holds the lock.
TEST_F(SharedHost, AReadersLockIsNamed) {
  TemporaryDrive drive;
  const WritePath path = WritePaths()[2];
  path.prepare(drive);
  const std::string file = drive.Path("CATLOG.CFG").string();
  ::chmod(file.c_str(), 0644);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const bool as_other =
        ::setgroups(0, nullptr) == 0 && ::setgid(kSharingGroup) == 0 && ::setuid(kSharingUser) == 0;
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (!as_other || fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    ::raise(SIGSTOP);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
  ASSERT_TRUE(WIFSTOPPED(status));
  RunOptions options = drive.Options();
  options.stderr_to_pipe = true;
  {
    PtySession session(options);
    ASSERT_TRUE(path.lead(session)) << session.ScreenDump();
    session.Type("1\r");
    EXPECT_TRUE(WaitForReportLine(session, "Permission denied", 20s)) << session.ScreenDump();
    EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
    EXPECT_NE(session.StderrText().find("process " + std::to_string(holder) +
                                        " of user nobody (not a kelvor) holds it"),
              std::string::npos)
        << session.StderrText();
  }
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(drive.Read("CATLOG.CFG"), path.states.front());
}

// The second user saves its own file of root's group: the owner is kept,
// the group cannot be, and the hint names the group.
TEST_F(SharedHost, AGroupThatCannotBeKeptIsNamed) {
  TemporaryDrive drive;
  const WritePath path = WritePaths()[2];
  path.prepare(drive);
  const std::filesystem::path file = drive.Path("CATLOG.CFG");
  ASSERT_EQ(::chown(file.c_str(), kSharingUser, 0), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
  ASSERT_EQ(::chmod(drive.Path().c_str(), 0777), 0);
  RunOptions options = drive.Options();
  options.user = static_cast<int>(kSharingUser);
  options.group = static_cast<int>(kSharingGroup);
  options.env["HOME"] = drive.Path().string();
  options.stderr_to_pipe = true;
  PtySession session(options);
  ASSERT_TRUE(path.lead(session)) << session.ScreenDump();
  session.Type("1\r");
  EXPECT_TRUE(WaitForReportLine(session, "Path/File access error")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  const group* root_group = ::getgrgid(0);
  ASSERT_NE(root_group, nullptr);
  const std::string name = root_group->gr_name;
  EXPECT_NE(session.StderrText().find("; belongs to group " + name +
                                      "; kelvor could not keep its group; run kelvor as a " +
                                      "member of " + name + " or as root"),
            std::string::npos)
      << session.StderrText();
  EXPECT_EQ(session.StderrText().find("belongs to nobody"), std::string::npos);
  EXPECT_EQ(drive.Read("CATLOG.CFG"), path.states.front());
}

// A kelvor of the second user works on the configuration: root's note names
// that user beside the process.
TEST_F(SharedHost, TheInUseNoteNamesTheOtherUser) {
  TemporaryDrive drive;
  const WritePath path = WritePaths()[2];
  path.prepare(drive);
  ::chmod(drive.Path().c_str(), 0777);
  ::chmod(drive.Path("CATLOG.CFG").c_str(), 0666);
  RunOptions as_other = drive.Options();
  as_other.user = static_cast<int>(kSharingUser);
  as_other.group = static_cast<int>(kSharingGroup);
  as_other.env["HOME"] = drive.Path().string();
  PtySession other(as_other);
  ASSERT_TRUE(path.lead(other)) << other.ScreenDump();
  PtySession own(drive.Options());
  ASSERT_TRUE(path.lead(own)) << own.ScreenDump();
  const std::string note = "CATLOG.CFG is open in another kelvor (process " +
                           std::to_string(other.Pid()) + ", user nobody)";
  EXPECT_TRUE(own.WaitFor([&] { return own.RowText(25).find(note) != std::string::npos; }))
      << own.ScreenDump();
}

}  // namespace
}  // namespace kelvor::e2e
