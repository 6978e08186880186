// `kelvor --check` as a nightly job runs it: no terminal at all (no TERM,
// no controlling terminal, stdin from /dev/null, stdout and stderr into
// pipes). It reports, sets its status, and leaves the directory as it was.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/temporary_drive.h"
#include "support/case_names.h"

namespace kelvor::e2e::check_run {
namespace {

// What one run left behind. RunDetached fills it only after both pipes have closed and the child
// has been reaped, so the tests compare finished output.
struct Detached {
  // Stays -1 when the pipes cannot be made. No case expects that value, so such a run fails the
  // status check.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program in a session of its own, away from every terminal; as
// `uid` (and its group) when that is not -1.
Detached RunDetached(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env, const std::string& directory,
                     uid_t uid = static_cast<uid_t>(-1)) {
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return {};
  // The program's path goes first, as argv[0], and is also what execve runs. These strings are
  // built before the fork and must outlive the pointer arrays made from them in the child.
  std::vector<std::string> words = {KELVOR_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<std::string> settings;
  for (const auto& [name, value] : env) settings.push_back(name + "=" + value);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    // Reading /dev/null gives end of file at once, so a program that asked for input would not
    // wait for a key here.
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    // The order matters: supplementary groups and the group are changed while the process is still
    // root, because after setuid it may no longer do so. Any failure ends the child with 125, so
    // the check never runs under the wrong user.
    if (uid != static_cast<uid_t>(-1) &&
        (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0))
      ::_exit(125);
    // This comes after the change of user, so that user needs search permission on the directory.
    // The codes 125, 126 and 127 lie outside the 0 to 2 that the cases expect, which keeps a
    // failed setup apart from a verdict of the program.
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The program gets this environment alone and inherits nothing from the test runner, so a
    // variable such as TERM is absent unless a case sets it.
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  Detached run;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* into[2] = {&run.out, &run.err};
  int open_pipes = 2;
  // Both pipes are drained together: reading one to its end first could block for good if the
  // child filled the other and stopped. The parent's own write ends are closed by now, otherwise
  // end of file would never arrive. There is no time limit, so a program that hangs also hangs the
  // test.
  while (open_pipes > 0 && ::poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      // A hang-up without data also sets revents, and the read below then returns 0 and closes the
      // pipe.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        ::close(fds[i].fd);
        // poll skips negative descriptors and reports no events for them, so a finished pipe does
        // not wake the loop again.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Death by a signal is reported the way shells do it: signal 11 becomes 139, which cannot be
  // mistaken for an expected status.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::vector<std::string> FreshLines() {
  std::vector<std::string> lines;
  std::string bytes = FreshConfigurationBytes();
  // Relies on the last line ending in CR LF too. Without it, find would return npos, and npos + 2
  // wraps round to 1, so the loop would not end.
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Key 1's settings with the values their questions name.
std::vector<std::string> SoundLines() {
  std::vector<std::string> lines = FreshLines();
  lines[5] = "205";
  lines[8] = "PcBoard";
  lines[11] = "Y";
  lines[17] = "N";
  return lines;
}

// One run and all it should produce. The out and err texts are compared whole, so an extra line
// fails the case.
struct CheckCase {
  std::string label;
  std::vector<std::string> args;  // after --check
  std::map<std::string, std::string> env;
  // Empty means that no file is written and no contents are compared afterwards.
  std::string file_name;           // written in the drive's root
  std::vector<std::string> lines;  // CR LF after each; none: no file
  int status;
  std::string out;
  std::string err;  // <DRIVE> for drive C:'s host directory
};

std::ostream& operator<<(std::ostream& out, const CheckCase& c) {
  return out << c.label;
}

std::vector<std::string> WithEntry(std::vector<std::string> lines, const std::string& count,
                                   const std::string& path) {
  lines[20] = count;
  lines.insert(lines.end(), {AreaDescription(1), path});
  return lines;
}

std::vector<std::string> WithLine(std::vector<std::string> lines, int line,
                                  const std::string& text) {
  lines[static_cast<std::size_t>(line - 1)] = text;
  return lines;
}

// The expected texts depend on the directories the test makes: C:\FILES exists, while
// C:\FILES\GONE does not and is reported. Status 0 stands for no problems, 1 for problems found in
// the file, and 2 for a run that could not check one.
std::vector<CheckCase> Cases() {
  return {
      {"sound",
       {},
       {},
       "CATLOG.CFG",
       WithEntry(SoundLines(), "2", Padded("C:\\FILES", 30)),
       0,
       "CATLOG.CFG: 25 lines, 2 entries, no problems\n",
       ""},
      {"named as typed",
       {"lists/main.cfg"},
       {},
       "LISTS/main.cfg",
       SoundLines(),
       0,
       "lists/main.cfg: 23 lines, 1 entry, no problems\n",
       ""},
      {"a path that names nothing and a wrong count",
       {"catlog.cfg"},
       {},
       "CATLOG.CFG",
       WithEntry(SoundLines(), "5", Padded("C:\\FILES\\GONE\\", 30)),
       1,
       "catlog.cfg: 2 problems\n",
       "catlog.cfg:21: line 21 says 5; 2 entries follow\n"
       "catlog.cfg:25: C:\\FILES\\GONE\\ names nothing (host <DRIVE>/FILES/GONE)\n"},
      {"bytes that would drive the terminal",
       {},
       {},
       "CATLOG.CFG",
       WithLine(SoundLines(), 9, "\x1b]0;OWNED\x07"),
       1,
       "CATLOG.CFG: 1 problem\n",
       "CATLOG.CFG:9: \"\\x1b]0;OWNED\\x07\" is not PcBoard, Spitfire or ASCii\n"},
      {"a bad drive setting, used by a path",
       {},
       {{"KELVOR_DRIVE_Q", "/nonexistent"}},
       "CATLOG.CFG",
       WithEntry(SoundLines(), "2", "Q:\\FILES"),
       1,
       "CATLOG.CFG: 1 problem\n",
       "kelvor: drive Q: /nonexistent: no such directory; not mounted\n"
       "CATLOG.CFG:25: Q:\\FILES is on drive Q:, which is not set\n"},
      {"a missing file",
       {"nothere.cfg"},
       {},
       "",
       {},
       2,
       "",
       "kelvor: <DRIVE>/NOTHERE.CFG: not found (open for reading); check the path, and the drive "
       "settings (KELVOR_DRIVE_<L>) that DOS paths go through\n"},
      {"another option",
       {"--version"},
       {},
       "",
       {},
       2,
       "",
       "kelvor: --check takes a file name, not --version; see kelvor --help\n"},
  };
}

class CheckWithoutTerminal : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckWithoutTerminal, ReportsAndLeavesEverythingAsItWas) {
  const CheckCase& c = GetParam();
  TemporaryDrive drive;
  drive.MakeDirectory("FILES");
  drive.MakeDirectory("LISTS");
  std::string bytes;
  for (const std::string& line : c.lines) bytes += line + "\r\n";
  if (!c.file_name.empty()) drive.Write(c.file_name, bytes);
  std::map<std::string, std::string> env = c.env;
  // Set after the case's own variables are copied, so these three win over a case that names them
  // too.
  env["KELVOR_DRIVE_C"] = drive.Path().string();
  env["LANG"] = "C.UTF-8";
  env["XDG_CONFIG_HOME"] = drive.Path("LISTS").string();
  std::vector<std::string> args = {"--check"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const Detached run = RunDetached(args, env, drive.Path().string());
  std::string err = c.err;
  // Replaces the first <DRIVE> only, and 7 is its length. The real path is known only once the
  // temporary drive exists.
  if (const std::size_t at = err.find("<DRIVE>"); at != std::string::npos)
    err.replace(at, 7, drive.Path().string());
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, err);
  // The comparison depends on order, so CATLOG.CFG goes in front. A file written inside LISTS is
  // not expected here, only its directory.
  std::vector<std::string> names = {"FILES", "LISTS"};
  if (c.file_name == "CATLOG.CFG") names.insert(names.begin(), "CATLOG.CFG");
  EXPECT_EQ(drive.Names(), names) << "nothing made";
  if (!c.file_name.empty()) {
    // Byte for byte, so even a rewrite that changed just the line endings would show.
    EXPECT_EQ(drive.Read(c.file_name), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckWithoutTerminal, ::testing::ValuesIn(Cases()),
                         LabelledCaseName());

// A name that leads to no file the check can read: status 2, and one line
// with the host path, why and what to do. A FIFO is refused, not waited on.
struct UnreadableRun {
  const char* label;
  enum Kind { Directory, Fifo, NoReadPermission } kind;
  const char* after_path;  // the stderr line after "kelvor: <DRIVE>/CATLOG.CFG: "
};

std::ostream& operator<<(std::ostream& out, const UnreadableRun& c) {
  return out << c.label;
}

class CheckOfUnreadableFile : public ::testing::TestWithParam<UnreadableRun> {};

TEST_P(CheckOfUnreadableFile, SaysWhereWhyAndWhatToDo) {
  const UnreadableRun& c = GetParam();
  TemporaryDrive drive;
  drive.MakeDirectory("LISTS");
  const std::string host_path = drive.Path("CATLOG.CFG").string();
  // Root reads a file of mode 000 anyway: the check then runs as nobody.
  uid_t uid = static_cast<uid_t>(-1);
  switch (c.kind) {
    case UnreadableRun::Directory:
      drive.MakeDirectory("CATLOG.CFG");
      break;
    case UnreadableRun::Fifo:
      // Opening a FIFO for reading normally blocks until a writer appears, and none does here. A
      // program that tried it would never end the run.
      ASSERT_EQ(::mkfifo(host_path.c_str(), 0600), 0);
      break;
    case UnreadableRun::NoReadPermission:
      drive.Write("CATLOG.CFG", "x\r\n");
      ASSERT_EQ(::chmod(host_path.c_str(), 0), 0);
      // The program must be able to enter the drive under its new user, so the drive and LISTS are
      // opened to others. The file itself keeps mode 000, which leaves it as the one thing that
      // cannot be read.
      if (::geteuid() == 0) {
        uid = 65534;
        ASSERT_EQ(::chmod(drive.Path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(drive.Path("LISTS").c_str(), 0755), 0);
      }
      break;
  }
  const Detached run = RunDetached({"--check"},
                                   {{"KELVOR_DRIVE_C", drive.Path().string()},
                                    {"LANG", "C.UTF-8"},
                                    {"XDG_CONFIG_HOME", drive.Path("LISTS").string()}},
                                   drive.Path().string(), uid);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // The host path is expected even though no name was given on the command line, and the message
  // must be the only line.
  EXPECT_EQ(run.err, "kelvor: " + host_path + ": " + c.after_path + "\n");
  EXPECT_EQ(drive.Names(), (std::vector<std::string>{"CATLOG.CFG", "LISTS"})) << "nothing made";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckOfUnreadableFile,
    ::testing::Values(
        UnreadableRun{"a directory", UnreadableRun::Directory,
                      "access refused (open for reading); it is a directory, not a file: name a "
                      "configuration file"},
        UnreadableRun{"a FIFO", UnreadableRun::Fifo,
                      "access refused (open for reading); it is a pipe, socket or device node, "
                      "not a file: name a configuration file"},
        UnreadableRun{"without read permission", UnreadableRun::NoReadPermission,
                      "access refused (open for reading); you may not read it: check its "
                      "permissions and owner (ls -l), and those of its directories"}),
    LabelledCaseName());

}  // namespace
}  // namespace kelvor::e2e::check_run
