// What to do when the first files of key 3 fail: KELVOR.DAT, which INIT
// writes, and the CNAMES path it holds.
#pragma once

#include <span>

#include "files/error_hints.h"

namespace kelvor {

std::span<const FileHint> AddPathsHints();

}  // namespace kelvor
