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

}  // namespace
}  // namespace kelvor
