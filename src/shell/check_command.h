// `kelvor --check [FILE]`, run to its end without a terminal: each problem
// of the configuration as "FILE:LINE: message" on stderr, one summary line
// on stdout.
#pragma once

#include "files/text_files.h"
#include "platform/dos/dos.h"
#include "shell/command_line.h"

namespace kelvor {

// The exit status: 0 without problems, 1 with problems, 2 when the file
// cannot be read.
int RunCheckCommand(TextFiles& files, dos::Dos& dos, const CommandLine& command);

}  // namespace kelvor
