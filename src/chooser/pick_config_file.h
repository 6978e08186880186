// The full-screen chooser of the configuration file, with the current drive
// and directory saved before it and restored after it.
#pragma once

#include "chooser/chooser_state.h"
#include "program/program.h"

namespace kelvor {

enum class PickOutcome { Chosen, Cancelled };

// On Chosen, program.ConfigFileName holds the full path of the chosen file,
// one that `accepts` took (any file without it).
PickOutcome PickConfigFile(Program& program, const ChosenFileCheck& accepts = {});

}  // namespace kelvor
