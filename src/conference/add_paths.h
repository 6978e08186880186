// Menu key 3, "Add Path's only": choose a configuration file, pick
// conferences and their directories, append the path entries and bring the
// entry count up to date.
#pragma once

#include "program/program.h"

namespace kelvor {

void AddPaths(Program& program);

}  // namespace kelvor
