#include "platform/terminal/signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace kelvor {
namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

constexpr std::array<int, 3> TerminalSignalList() {
  return {SIGWINCH, SIGTSTP, SIGCONT};
}

volatile sig_atomic_t g_ending_signal = 0;
volatile sig_atomic_t g_crash_restore_active = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_stop_asked = 0;
volatile sig_atomic_t g_continued = 0;
bool g_stop_ignored = false;  // SIGTSTP was ignored at the start

// What the crash handler needs, kept where it can reach it without
// allocating.
int g_crash_fd = -1;
termios g_crash_settings{};
std::array<char, 128> g_crash_restore{};
std::size_t g_crash_restore_length = 0;

// The parent of `pid`, from the fourth field of /proc/PID/stat (after the
// command name, which may hold blanks and parentheses); -1 if unknown.
pid_t ParentOf(pid_t pid) {
  if (pid == getpid()) return getppid();
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  std::FILE* file = std::fopen(path.c_str(), "re");
  if (file == nullptr) return -1;
  std::array<char, 1024> text{};
  const std::size_t length = std::fread(text.data(), 1, text.size() - 1, file);
  std::fclose(file);
  const std::string_view stat(text.data(), length);
  const std::size_t name_end = stat.rfind(')');
  if (name_end == std::string_view::npos) return -1;
  char state = 0;
  int parent = -1;
  const std::string rest(stat.substr(name_end + 1));
  if (std::sscanf(rest.c_str(), " %c %d", &state, &parent) != 2) return -1;
  return parent;
}

// Whether no shell could continue the process group once stopped: none of
// its processes has a parent in another group of the same session. The
// program's own line of parents is what is followed: a job's other
// processes (a pipeline) share their shell with it.
bool ProcessGroupOrphaned() {
  const pid_t group = getpgrp();
  const pid_t session = getsid(0);
  pid_t pid = getpid();
  for (int depth = 0; depth < 64; ++depth) {
    const pid_t parent = ParentOf(pid);
    if (parent <= 0) return true;  // the top of the tree: nobody above
    const pid_t parent_group = getpgid(parent);
    if (parent_group < 0) return true;
    if (parent_group != group) return getsid(parent) != session;
    pid = parent;
  }
  return false;
}

void NoteEndingSignal(int signal) {
  if (g_ending_signal == 0) g_ending_signal = signal;
}

void NoteTerminalSignal(int signal) {
  if (signal == SIGWINCH) g_resized = 1;
  if (signal == SIGTSTP) g_stop_asked = 1;
  if (signal == SIGCONT) g_continued = 1;
}

bool Take(volatile sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

void RestoreAfterCrash(int signal) {
  if (g_crash_restore_active) {
    g_crash_restore_active = 0;
    std::size_t written = 0;
    while (written < g_crash_restore_length) {
      const ssize_t count =
          write(g_crash_fd, g_crash_restore.data() + written, g_crash_restore_length - written);
      if (count <= 0) break;
      written += static_cast<std::size_t>(count);
    }
    tcsetattr(g_crash_fd, TCSANOW, &g_crash_settings);
  }
  // The handler was installed to run once: the signal now does what it does
  // by default (a core dump, usually).
  raise(signal);
}

sigset_t MakeEndingSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

void InstallEndingSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait must wake up
  for (const int signal : kEndingSignals) sigaction(signal, &action, nullptr);
  // Past a file-size limit a write then fails with EFBIG, which is reported as
  // a full disk, instead of the signal ending the program mid-write.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

int ReceivedEndingSignal() {
  return g_ending_signal;
}

const sigset_t& EndingSignals() {
  static const sigset_t set = MakeEndingSet();
  return set;
}

void InstallCrashHandlers(int fd, const termios& settings, std::string_view restore) {
  g_crash_fd = fd;
  g_crash_settings = settings;
  g_crash_restore_length = std::min(restore.size(), g_crash_restore.size() - 1);
  std::copy_n(restore.begin(), g_crash_restore_length, g_crash_restore.begin());
  struct sigaction action {};
  action.sa_handler = RestoreAfterCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
  for (const int signal : kCrashSignals) sigaction(signal, &action, nullptr);
}

void InstallTerminalSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteTerminalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait must wake up
  for (const int signal : TerminalSignalList()) {
    struct sigaction previous {};
    sigaction(signal, &action, &previous);
    if (signal == SIGTSTP && previous.sa_handler == SIG_IGN) {
      // Whoever started the program wants it never stopped.
      sigaction(SIGTSTP, &previous, nullptr);
      g_stop_ignored = true;
    }
  }
}

const sigset_t& TerminalSignals() {
  static const sigset_t set = [] {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : TerminalSignalList()) sigaddset(&signals, signal);
    return signals;
  }();
  return set;
}

bool TakeResized() {
  return Take(g_resized);
}
bool TakeStopAsked() {
  return Take(g_stop_asked);
}
bool TakeContinued() {
  return Take(g_continued);
}

void StopHere() {
  // Stopped as the signal's default would stop the program, with this
  // program's handler out of the way until it has continued.
  struct sigaction previous {};
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &previous);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigaddset(&unblock, SIGCONT);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &unblock, &before);
  kill(0, SIGTSTP);  // the whole job stops, as at a Ctrl+Z the terminal took
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &previous, nullptr);
  g_stop_asked = 0;
  g_continued = 0;
}

bool StopIsPossible() {
  return !g_stop_ignored && !ProcessGroupOrphaned();
}

void SetCrashRestoreActive(bool active) {
  g_crash_restore_active = active ? 1 : 0;
}

}  // namespace kelvor
