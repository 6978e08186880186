// The error number a step raises: what most failure tests look at.
#pragma once

#include <functional>

#include "console/error.h"

namespace kelvor {

// 0 when the step raises no error.
inline int ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramError& failure) {
    return failure.Number();
  }
  return 0;
}

}  // namespace kelvor
