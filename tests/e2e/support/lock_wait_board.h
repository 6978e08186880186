// What the runs that pick while CATLOG.CFG is locked share: a board of one
// conference of four directories, the steps to its directory prompt, a look
// at whether the program sleeps between tries at the lock, and a wait for
// what no output announces.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"
#include "support/test_text.h"

namespace kelvor::e2e {

// One conference of four directories; KELVOR.DAT names its CNAMES and
// CATLOG.CFG holds `config`, CR LF after every line.
class FourAreaBoard : public TemporaryDrive {
 public:
  explicit FourAreaBoard(const std::vector<std::string>& config) {
    std::string list;
    for (int i = 1; i <= 4; ++i) list += ListRecord(AreaPath(i), "ignored", AreaDescription(i));
    Write("PCB/DIR1", list);
    Write("PCB/CNAMES", CnamesBlock("Main", "C:\\PCB\\DIR1"));
    Write("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
    Write("CATLOG.CFG", CrLf(config));
  }
  // The lines of CATLOG.CFG on disk that CR LF ends, without it.
  std::vector<std::string> ConfigLines() const {
    std::vector<std::string> lines;
    const std::string bytes = Read("CATLOG.CFG");
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) break;
      lines.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
};

// Key 3, CATLOG.CFG, conference 1: the session waits at "Directory to Add".
inline bool ToDirectoryStep(PtySession& session) {
  if (!ChooseCatlogCfgWithKeyThree(session)) return false;
  if (!session.WaitForText("Choose Conference (or Y = more)? ")) return false;
  session.Type("1\r");
  return session.WaitForText("Directory to Add? ");
}

// Whether the program sleeps between two tries at the lock (a key wait
// sleeps in poll, not there): the kernel's wait channel tells, or else the
// system call it is in.
inline bool SleepsBetweenLockTries(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::string where;
  std::ifstream(proc + "/wchan") >> where;
  if (where.find("nanosleep") != std::string::npos) return true;
  long call = -1;
  std::ifstream(proc + "/syscall") >> call;
#ifdef SYS_nanosleep
  if (call == SYS_nanosleep) return true;
#endif
  return call == SYS_clock_nanosleep;
}

// Waits for a condition that output of neither session need announce (a
// file on disk, a process's state), pumping both meanwhile.
inline bool WaitWhilePumping(PtySession& one, PtySession* other,
                             const std::function<bool()>& condition,
                             std::chrono::milliseconds timeout = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    if (condition()) return true;
    one.Pump(10ms);
    if (other != nullptr) other->Pump();
  } while (std::chrono::steady_clock::now() < deadline);
  return condition();
}

}  // namespace kelvor::e2e
