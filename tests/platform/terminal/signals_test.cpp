// Signal handling runs in a child process each time, so the test program's
// own signal dispositions stay as they were.
#include "platform/terminal/signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

#include "platform/process.h"
#include "support/case_names.h"

namespace kelvor {
namespace {

// Runs `body` in a child; returns its wait status.
int InChild(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

class EndingSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignalTest, IsNotedAndDoesNotEndTheProcess) {
  const int signal = GetParam();
  const int status = InChild([signal] {
    InstallEndingSignalHandlers();
    if (ReceivedEndingSignal() != 0) _exit(2);
    raise(signal);
    _exit(ReceivedEndingSignal() == signal ? 0 : 3);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_P(EndingSignalTest, EndBySignalEndsTheProcessByThatSignal) {
  const int signal = GetParam();
  const int status = InChild([signal] {
    InstallEndingSignalHandlers();
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, signal);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);  // even blocked, it ends the process
    EndBySignal(signal);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT),
                         [](const auto& param_info) { return SignalCaseName(param_info.param); });

TEST(FileSizeLimit, AWritePastItFailsWithEfbigAndTheProcessLives) {
  const int status = InChild([] {
    InstallEndingSignalHandlers();
    const rlimit small{16, 16};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(2);
    char name[] = "/tmp/kelvor-fsize-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) _exit(3);
    unlink(name);
    const char bytes[32] = {};
    const ssize_t first = write(fd, bytes, sizeof bytes);  // cut at the limit
    const ssize_t second = write(fd, bytes, sizeof bytes);
    _exit(first == 16 && second < 0 && errno == EFBIG ? 0 : 4);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A child with the crash handlers installed raises `signal`; what the
// handler wrote to the terminal, and how the child ended.
struct CrashOutcome {
  int status;
  std::string written;
};

CrashOutcome Crash(int signal, bool given_back) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  const int status = InChild([&] {
    close(ends[0]);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    termios settings{};
    InstallCrashHandlers(ends[1], settings, "RESTORED");
    SetCrashRestoreActive(true);
    if (given_back) SetCrashRestoreActive(false);
    raise(signal);
    _exit(0);
  });
  close(ends[1]);
  char buffer[32] = {};
  const ssize_t count = read(ends[0], buffer, sizeof buffer - 1);
  close(ends[0]);
  return {status, std::string(buffer, count > 0 ? static_cast<std::size_t>(count) : 0)};
}

TEST(CrashSignal, WritesTheRestoreBytesThenDiesOfTheSignal) {
  const CrashOutcome outcome = Crash(SIGSEGV, false);
  ASSERT_TRUE(WIFSIGNALED(outcome.status));
  EXPECT_EQ(WTERMSIG(outcome.status), SIGSEGV);
  EXPECT_EQ(outcome.written, "RESTORED");
}

TEST(CrashSignal, WritesNothingOnceTheTerminalIsGivenBack) {
  const CrashOutcome outcome = Crash(SIGABRT, true);
  EXPECT_EQ(outcome.written, "");
  ASSERT_TRUE(WIFSIGNALED(outcome.status));
  EXPECT_EQ(WTERMSIG(outcome.status), SIGABRT);
}

// The size, stop and continue signals only note themselves, each once: the
// stop does not stop the program until it has given the terminal back.
TEST(TerminalSignals, AreNotedOnceAndStopNothing) {
  const int status = InChild([] {
    InstallTerminalSignalHandlers();
    raise(SIGWINCH);
    raise(SIGTSTP);
    raise(SIGCONT);
    if (!TakeResized() || TakeResized()) _exit(2);
    if (!TakeStopAsked() || TakeStopAsked()) _exit(3);
    if (!TakeContinued() || TakeContinued()) _exit(4);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The program stops where it asks to, and goes on, with its own handler
// back and nothing noted, once continued.
TEST(TerminalSignals, StopHereStopsUntilContinued) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // a group of its own, whose parent can continue it
    InstallTerminalSignalHandlers();
    StopHere();
    raise(SIGTSTP);  // the handler is ours again: noted, not a stop
    _exit(TakeStopAsked() && !TakeContinued() ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  kill(pid, SIGCONT);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kelvor
