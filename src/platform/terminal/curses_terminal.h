// The terminal the program runs in, driven through ncursesw.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal/terminal.h"

namespace kelvor {

// Takes over the terminal on stdout (keys from stdin, a terminal or a pipe).
// Returns nullptr and a one-line reason in `error` when that cannot be done:
// the output is not a terminal, TERM is unset or names no known terminal.
std::unique_ptr<Terminal> OpenCursesTerminal(std::string& error);

}  // namespace kelvor
