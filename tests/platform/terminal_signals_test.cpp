// Signal handling runs in a child process each time, so the test program's
// own signal dispositions stay as they were.
#include "platform/terminal_signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/process.h"

namespace kelvor {
namespace {

// Runs `body` in a child; returns its wait status.
int InChild(const std::function<void()>& body) {
  // The child leaves by _exit, so it never returns into the test runner or runs its exit handlers.
  // A body that returns gives exit status 0.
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
    // raise comes back only after the handler has run, so the next line can already read the noted
    // signal. Exit status 2 means a signal was noted too early, 3 that the wrong one or none was.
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
  // Had EndBySignal returned, the child would have exited with 0 and this would fail.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT));

TEST(CrashSignal, WritesTheRestoreBytesThenDiesOfTheSignal) {
  // The pipe stands in for the terminal: the crash handler writes to one end and the test reads
  // the other.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int status = InChild([&] {
    close(ends[0]);
    // The child is meant to crash, and the zero limit keeps it from leaving a core file.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    termios settings{};
    InstallCrashHandlers(ends[1], settings, "RESTORED");
    SetCrashRestoreActive(true);
    raise(SIGSEGV);
    _exit(0);
  });
  // The parent's own write end must go before the read, or a child that wrote nothing would leave
  // the read waiting for ever.
  close(ends[1]);
  char buffer[32] = {};
  const ssize_t count = read(ends[0], buffer, sizeof buffer - 1);
  close(ends[0]);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  // A failed read gives -1, which as an unsigned length would be huge, so it counts as an empty
  // string.
  EXPECT_EQ(std::string(buffer, count > 0 ? static_cast<std::size_t>(count) : 0), "RESTORED");
}

TEST(CrashSignal, WritesNothingOnceTheTerminalIsGivenBack) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int status = InChild([&] {
    close(ends[0]);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    termios settings{};
    InstallCrashHandlers(ends[1], settings, "RESTORED");
    // Switched on and off again: the handlers stay installed, yet the signal must end the child
    // without the restore bytes.
    SetCrashRestoreActive(true);
    SetCrashRestoreActive(false);
    raise(SIGABRT);
    _exit(0);
  });
  close(ends[1]);
  char buffer[32] = {};
  // 0 is the end of the pipe: nothing was written and no write end is open. A failed read would
  // give -1.
  EXPECT_EQ(read(ends[0], buffer, sizeof buffer), 0);
  close(ends[0]);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
}

}  // namespace
}  // namespace kelvor
