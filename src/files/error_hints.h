// The error report's second line on stderr: which file a failing operation
// worked on, what it was doing, and a hint where one helps. The screen's
// report line stays as it is; this is for the shell after the end.
#pragma once

#include <string>

#include "console/error.h"

namespace kelvor {

// "kelvor: /srv/bbs/lists/KELVOR.DAT: not found (open for reading); run
// "kelvor INIT" in this directory first". Empty for an error that no file
// operation raised. Spelt as host names are (a DOS name in UTF-8), raw:
// WriteStderrLine (platform/error_output.h) makes it safe for the terminal.
std::string ErrorCauseLine(const ProgramError& failure);

}  // namespace kelvor
