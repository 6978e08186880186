/*
 * Restores the default action before unblocking and raising the signal, so no handler runs; _exit
 * is reached only if raise returns.
 */
#include "platform/process.h"

#include <signal.h>
#include <unistd.h>

namespace kelvor {

void EndBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace kelvor
