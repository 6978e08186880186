// INIT: records where the conference-names file lies, in KELVOR.DAT.
#pragma once

#include "program/program.h"

namespace kelvor {

void SetupCnamesLocation(Program& program);

}  // namespace kelvor
