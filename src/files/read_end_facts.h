// Why a read ran past the end of a file: the file is read again, whole, for
// what its readers stop at (a 1Ah byte) and what they need (CR LF line
// ends). Only a failure pays for it.
#pragma once

#include <optional>
#include <string>

#include "console/error.h"
#include "platform/dos/dos.h"

namespace kelvor {

// Nothing when the file cannot be opened or read again.
std::optional<ReadEnd> ExamineReadEnd(dos::Dos& dos, const std::string& host_path, bool counted);

}  // namespace kelvor
