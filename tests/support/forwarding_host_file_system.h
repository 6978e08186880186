// The forwarding host of the DOS layer, for the tests' doubles.
#pragma once

#include "platform/dos/forwarding_host_file_system.h"

namespace kelvor::testing {

using dos::ForwardingHostFileSystem;

}  // namespace kelvor::testing
