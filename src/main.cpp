// kelvor: builds the platform (terminal, DOS drives) and hands it to the shell.
#include <iostream>
#include <optional>

#include "platform/dos/dos.h"
#include "platform/dos/host_test_hooks.h"
#include "platform/dos/interrupt_services.h"
#include "platform/dos/startup.h"
#include "platform/error_output.h"
#include "platform/process.h"
#include "platform/terminal/curses_terminal.h"
#include "shell/command_line.h"
#include "shell/run_program.h"

namespace {

// --help, --version and a command line the program cannot take are answered
// before the terminal is opened; nothing for a run.
std::optional<int> AnswerBeforeTerminal(const kelvor::CommandLine& command) {
  using kelvor::CommandLineRequest;
  switch (command.request) {
    case CommandLineRequest::ShowUsage:
      std::cout << kelvor::UsageText();
      return 0;
    case CommandLineRequest::ShowVersion:
      std::cout << "kelvor " KELVOR_VERSION "\n";
      return 0;
    // The status 2 keeps a refused command line apart from the 1 that main returns when the
    // terminal cannot be opened.
    case CommandLineRequest::Refused:
      kelvor::WriteStderrLine("kelvor: " + command.problem);
      return 2;
    case CommandLineRequest::Run:
      break;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelvor;
  const CommandLine command = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // Tests whether there is a status, not its value: after --help it holds 0, and the program still
  // has to end here.
  if (const std::optional<int> status = AnswerBeforeTerminal(command)) return *status;
  const dos::DriveSettings drives =
      startup::DriveSettingsAtStart();  // warns before the screen opens
  std::string problem;
  std::unique_ptr<Terminal> terminal = OpenCursesTerminal(problem);
  if (!terminal) {
    WriteStderrLine("kelvor: " + problem);
    return 1;
  }
  // This may be null, and then the real host is used directly. Dos takes the host by reference, so
  // the hooked one is declared first and destroyed after it.
  const std::unique_ptr<dos::HostFileSystem> hooked =
      dos::HostWithTestHooks(dos::RealHostFileSystem());
  dos::Dos dos(hooked ? *hooked : dos::RealHostFileSystem(), drives, dos::HostWorkingDirectory());
  dos::DosInterrupts interrupts(dos);
  Console console(*terminal);
  TextFiles files(dos);
  Program program{console, files, interrupts};

  const ProgramOutcome outcome = RunProgram(program, command.text);
  // The screen is given back before anything goes to stderr, so that the report lines land on the
  // ordinary terminal.
  terminal->Restore();
  if (!outcome.report_line.empty()) WriteStderrLine(outcome.report_line);
  if (!outcome.cause_line.empty()) WriteStderrLine(outcome.cause_line);
  // Signal 0 means there is none to end by. This follows the report lines because a process that
  // ends here could no longer write them.
  if (outcome.signal != 0) EndBySignal(outcome.signal);
  return outcome.exit_status;
}
