// kelvor: builds the platform (terminal, DOS drives) and hands it to the shell.
#include <iostream>

#include "platform/dos/dos.h"
#include "platform/dos/drive_settings.h"
#include "platform/dos/interrupt_services.h"
#include "platform/process.h"
#include "platform/terminal/curses_terminal.h"
#include "shell/run_program.h"

int main(int argc, char** argv) {
  using namespace kelvor;
  const dos::DriveSettings drives = dos::DriveSettingsAtStart();  // warns before the screen opens
  std::string problem;
  std::unique_ptr<Terminal> terminal = OpenCursesTerminal(problem);
  if (!terminal) {
    std::cerr << "kelvor: " << problem << '\n';
    return 1;
  }
  dos::Dos dos(dos::RealHostFileSystem(), drives, dos::HostWorkingDirectory());
  dos::DosInterrupts interrupts(dos);
  Console console(*terminal);
  TextFiles files(dos);
  Program program{console, files, interrupts};

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const ProgramOutcome outcome = RunProgram(program, CommandLineText(arguments));
  terminal->Restore();
  if (!outcome.report_line.empty()) std::cerr << outcome.report_line << '\n';
  if (outcome.signal != 0) EndBySignal(outcome.signal);
  return outcome.exit_status;
}
