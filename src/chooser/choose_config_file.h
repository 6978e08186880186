// The chooser proper: the screen, the listing and the two keyboard loops
// until a file is chosen or the operator leaves with Esc.
#pragma once

#include <string>

#include "chooser/chooser_state.h"
#include "program/program.h"

namespace kelvor {

// On Chosen, result is the full path of the file. The current drive and
// directory are left as the last listing had them.
void ChooseConfigFile(Program& program, std::string& result, short& status,
                      const ChosenFileCheck& accepts = {});

}  // namespace kelvor
