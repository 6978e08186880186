#include "platform/terminal/signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>

namespace kelvor {
namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

volatile sig_atomic_t g_ending_signal = 0;
volatile sig_atomic_t g_crash_restore_active = 0;

// What the crash handler needs, kept where it can reach it without
// allocating.
int g_crash_fd = -1;
termios g_crash_settings{};
std::array<char, 128> g_crash_restore{};
std::size_t g_crash_restore_length = 0;

void NoteEndingSignal(int signal) {
  if (g_ending_signal == 0) g_ending_signal = signal;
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

void SetCrashRestoreActive(bool active) {
  g_crash_restore_active = active ? 1 : 0;
}

}  // namespace kelvor
