// INIT: records where the conference-names file lies, in KELVOR.DAT.
#pragma once

#include <string>

#include "program/program.h"

namespace kelvor {

// Returns a line for stderr after the end when the answer, stored as typed,
// leads to no file through the drive settings; "" when it names a file.
std::string SetupCnamesLocation(Program& program);

}  // namespace kelvor
