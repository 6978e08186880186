// Whether a file is a configuration, as far as appending entries to it goes:
// its first 21 lines are there, without a NUL byte, and line 21 is an entry
// count. Only that much of the file is read.
#pragma once

#include <string_view>

#include "files/text_files.h"

namespace kelvor {

enum class HeadVerdict {
  Configuration,
  NotAConfiguration,
  ReadMore,  // the bytes end before line 21 does
};

// What the first bytes of a file say; `whole` when they are all of it.
HeadVerdict JudgeConfigurationHead(std::string_view head, bool whole);

// Reads the file `name` under `number` (free, and closed again on return)
// only as far as the verdict needs. A file that cannot be opened or read (a
// missing one, a directory, a device) is no configuration.
bool ReadsAsConfiguration(TextFiles& files, int number, std::string_view name);

}  // namespace kelvor
