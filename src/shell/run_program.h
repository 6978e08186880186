// Start-up and every way the program ends: the normal end, the error report,
// the break and a signal.
#pragma once

#include <string>
#include <string_view>

#include "program/program.h"

namespace kelvor {

struct ProgramOutcome {
  int exit_status = 0;
  // The error report's line (or "*Break*"), to repeat on stderr once the
  // terminal is given back; empty after a normal end.
  std::string report_line;
  // For an error of a file operation: the file, the operation and a hint
  // (files/error_hints.h), to follow the report line on stderr.
  std::string cause_line;
  // A signal that ended the program, or 0.
  int signal = 0;
  // After a normal end: a line for stderr about what the run stored (the
  // INIT answer that leads to no file); "" for none.
  std::string note = "";
};

// Runs the program on `command_line` to its end. Files are closed and the
// start-up screen restored on every way out; the terminal itself is the
// caller's to give back.
ProgramOutcome RunProgram(Program& program, std::string_view command_line);

// The report line for an error: message, " in line 0 of module KELVOR   at
// address " and the two hexadecimal groups.
std::string ErrorReportLine(int number, const ErrorAddress& address);

}  // namespace kelvor
