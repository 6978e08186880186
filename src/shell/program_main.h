// What the program does from its command line to its exit status, on the
// host file system it is given (the real one, or a test's).
#pragma once

#include <string>
#include <vector>

#include "platform/dos/host_file_system.h"

namespace kelvor {

// Answers --help and --version, or opens the terminal, runs the program and
// gives the terminal back; the exit status, or the end by a signal.
int ProgramMain(const std::vector<std::string>& arguments, dos::HostFileSystem& host);

}  // namespace kelvor
