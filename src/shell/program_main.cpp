/*
 * Takes the program from its arguments to its exit status in stages, each of which can end it: the
 * command line, the drive settings, the terminal, then the run itself. Messages before the
 * terminal opens go straight to stderr; those of the run are collected in the outcome and written
 * after the screen is given back.
 */
#include "shell/program_main.h"

#include <iostream>
#include <optional>

#include "platform/dos/dos.h"
#include "platform/dos/interrupt_services.h"
#include "platform/dos/startup.h"
#include "platform/error_output.h"
#include "platform/process.h"
#include "platform/terminal/curses_terminal.h"
#include "shell/check_command.h"
#include "shell/command_line.h"
#include "shell/run_program.h"

namespace kelvor {
namespace {

// --help, --version and a command line the program cannot take are answered
// before the terminal is opened; nothing for a run.
std::optional<int> AnswerBeforeTerminal(const CommandLine& command) {
  // Without a default case, a compiler can warn when a new request is added and not handled here.
  switch (command.request) {
    case CommandLineRequest::ShowUsage:
      std::cout << UsageText();
      return 0;
    case CommandLineRequest::ShowVersion:
      std::cout << "kelvor " KELVOR_VERSION "\n";
      return 0;
    case CommandLineRequest::Refused:
      WriteStderrLine("kelvor: " + command.problem);
      return 2;
    case CommandLineRequest::Run:
    case CommandLineRequest::Check:
      break;
  }
  return std::nullopt;
}

}  // namespace

int ProgramMain(const std::vector<std::string>& arguments, dos::HostFileSystem& host) {
  const CommandLine command = ReadCommandLine(arguments);
  if (const std::optional<int> status = AnswerBeforeTerminal(command)) return *status;
  const startup::DrivesAtStart start = startup::DriveSettingsAtStart();  // before the screen
  if (start.break_pressed) {
    WriteStderrLine("*Break*");  // no screen to print it on yet
    return 1;
  }
  const dos::DriveSettings& drives = start.settings;
  if (command.request == CommandLineRequest::Check) {
    dos::Dos dos(host, drives, dos::HostWorkingDirectory());
    TextFiles files(dos);
    return RunCheckCommand(files, dos, command);
  }
  std::string problem;
  // A null terminal means that it could not be opened, with the reason in `problem`. No screen
  // needs restoring on that path.
  std::unique_ptr<Terminal> terminal = OpenCursesTerminal(problem);
  if (!terminal) {
    WriteStderrLine("kelvor: " + problem);
    return 1;
  }
  // The order of these objects matters: interrupts and files are built on dos, and program holds
  // references to console, files and interrupts. Locals are destroyed in reverse order, so each
  // one outlives those built on it.
  dos::Dos dos(host, drives, dos::HostWorkingDirectory());
  dos::DosInterrupts interrupts(dos);
  Console console(*terminal);
  TextFiles files(dos);
  Program program{console, files, interrupts};

  const ProgramOutcome outcome = RunProgram(program, command.text);
  // The terminal must be given back before anything is written to stderr, or the lines would land
  // on the program's screen.
  terminal->Restore();
  if (outcome.signal == 0) startup::RepeatWarningsAtEnd(start.warnings);
  if (!outcome.report_line.empty()) WriteStderrLine(outcome.report_line);
  if (!outcome.cause_line.empty()) WriteStderrLine(outcome.cause_line);
  if (!outcome.note.empty()) WriteStderrLine(outcome.note);
  // This comes last, after the screen is restored. For a signal RunProgram leaves the report,
  // cause and note empty, so none of those lines is written before it.
  if (outcome.signal != 0) EndBySignal(outcome.signal);
  return outcome.exit_status;
}

}  // namespace kelvor
