// The words of the error report's stderr line for a host fault that the
// error number folds into another (files/error_hints.h).
#pragma once

#include <optional>
#include <string_view>

#include "console/error.h"

namespace kelvor {

struct FaultWords {
  std::string_view reason;  // in place of the error number's reason
  std::string_view hint;
};

// The words for the cause's fault, when that fault explains the error the
// operation raised (a read-only file system explains a refused write, not a
// file that is missing); nothing otherwise.
std::optional<FaultWords> WordsForFault(int error_number, const FileCause& cause);

}  // namespace kelvor
