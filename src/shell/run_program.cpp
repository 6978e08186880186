#include "shell/run_program.h"

#include <cstdio>

#include "conference/add_paths_hints.h"
#include "files/error_hints.h"
#include "platform/interruption.h"
#include "shell/cnames_location.h"
#include "shell/screens.h"

namespace kelvor {
namespace {

// Files are closed on every way out; a failure while closing cannot be
// reported any more and must not hide the first one.
void CloseFilesQuietly(TextFiles& files) {
  const InterruptionsHeld held;
  try {
    files.CloseAllFiles();
  } catch (const ProgramError&) {
  }
}

void RunInteractive(Program& program) {
  ShowTitleScreen(program);
  MainMenu(program);
  for (;;) {
    program.console.CheckTraps();
    program.console.WaitForTrap();
  }
}

// Steps shared by the error report and the break: close the files, wait for
// a key when a person is at the keyboard and can read the request, give the
// screen back. Behind the too-small notice nobody sees "Hit any key": the
// Ctrl+C that the notice offers then quits at once.
void EndAfterReport(Program& program) {
  Console& console = program.console;
  CloseFilesQuietly(program.files);
  Terminal& terminal = console.GetTerminal();
  if (!terminal.InputRedirected() && !terminal.OutputRedirected() && !terminal.ScreenOutOfSight()) {
    console.PrintText("", LineEnd::Yes);
    console.PrintText("Hit any key to return to system", LineEnd::No);
    try {
      console.WaitForAnyKeyDiscardingTypeAhead();
    } catch (const SignalReceived&) {
    }
    console.PrintText("", LineEnd::Yes);
  }
  console.RestoreStartupScreen();
}

}  // namespace

std::string ErrorReportLine(int number, const ErrorAddress& address) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%04X:%04X", address.segment, address.offset);
  return std::string(ErrorMessage(number)) + " in line 0 of module KELVOR   at address " + hex;
}

ProgramOutcome RunProgram(Program& program, std::string_view command_line) {
  Console& console = program.console;
  std::string note;
  try {
    if (command_line == "INIT") {
      note = SetupCnamesLocation(program);
      console.EndProgram();
    }
    program.ConfigFileName = command_line.empty() ? "CATLOG.CFG" : std::string(command_line);
    RunInteractive(program);
  } catch (const ProgramEnded&) {
    CloseFilesQuietly(program.files);
    console.RestoreStartupScreen();
    ProgramOutcome outcome;
    outcome.note = note;
    return outcome;
  } catch (const ProgramError& failure) {
    const std::string line = ErrorReportLine(failure.Number(), AddressOf(failure.Where()));
    console.PrintText("", LineEnd::Yes);
    console.PrintText(line, LineEnd::Yes);
    EndAfterReport(program);
    return {1, line, ErrorCauseLine(failure, AddPathsHints()), 0};
  } catch (const BreakRequested&) {
    console.PrintText("*Break*", LineEnd::Yes);
    EndAfterReport(program);
    return {1, "*Break*", "", 0};
  } catch (const KeyboardInputEnded&) {
    CloseFilesQuietly(program.files);
    console.RestoreStartupScreen();
    return {1, "kelvor: keyboard input ended", "", 0};
  } catch (const SignalReceived& received) {
    CloseFilesQuietly(program.files);
    return {1, "", "", received.signal};
  }
  return {};
}

}  // namespace kelvor
