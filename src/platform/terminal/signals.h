// The signals a terminal program must answer. SIGTERM, SIGHUP, SIGINT and
// SIGQUIT only note themselves, so the wait for keys returns and the program
// ends in its own order. A crash signal puts the terminal back at once with
// a fixed byte sequence and the saved line settings, then takes its course.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace kelvor {

// Also ignores SIGXFSZ: a write past the file-size limit fails (EFBIG) instead.
void InstallEndingSignalHandlers();
// The ending signal received so far, or 0.
int ReceivedEndingSignal();
// The ending signals, for blocking them outside the wait.
const sigset_t& EndingSignals();

// SIGWINCH, SIGTSTP and SIGCONT only note themselves, so the wait for keys
// returns and the program follows the new size, gives the terminal back, or
// takes it again. Installed before curses is set up, so that curses installs
// no handlers of its own for them.
void InstallTerminalSignalHandlers();
// The three, for blocking them outside the wait.
const sigset_t& TerminalSignals();
// Whether each came since it was last asked.
bool TakeResized();
bool TakeStopAsked();
bool TakeContinued();
// Stops the program's process group as SIGTSTP's default would; returns
// once it has continued (a stop or continue noted meanwhile is then forgotten).
void StopHere();
// Whether a stop can be continued: SIGTSTP was not ignored when the program
// started, and its process group is not orphaned (a shell or a job control
// leader of the session could continue it). A program started as the first
// process of a tmux window or under `setsid` cannot be.
bool StopIsPossible();

// `restore` is written to `fd` and `settings` applied to it when the program
// crashes while the screen is taken (up to 127 bytes are kept).
void InstallCrashHandlers(int fd, const termios& settings, std::string_view restore);
// Whether a crash must put the terminal back (false once it has been).
void SetCrashRestoreActive(bool active);

}  // namespace kelvor
