// Menu key 1: a fresh configuration file from the operator's answers.
#pragma once

#include "program/program.h"

namespace kelvor {

void CreateConfiguration(Program& program);

}  // namespace kelvor
