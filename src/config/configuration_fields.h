// The questions of the new-configuration editor.
#pragma once

#include "program/program.h"

namespace kelvor {

// Asks the nineteen settings in the current text window and writes setting
// lines 1 to 20 (line 4 empty) to file 1, which the caller has open for
// writing.
void AskConfigurationFields(Program& program);

}  // namespace kelvor
