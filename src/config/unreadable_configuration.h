// Why `kelvor --check` could not read a configuration, in the words of the
// program's other error lines: the host path, what failed, and what to do.
#pragma once

#include <string>
#include <string_view>

#include "console/error.h"
#include "files/text_files.h"

namespace kelvor {

// "kelvor: /srv/bbs/CATLOG.CFG: access refused (open for reading); it is a
// directory, not a file: name a configuration file" for the failure of
// reading `name`; "" for a failure of no file operation. Raw:
// WriteStderrLine makes it safe for the terminal.
std::string UnreadableConfigurationLine(const TextFiles& files, std::string_view name,
                                        const ProgramError& failure);

}  // namespace kelvor
