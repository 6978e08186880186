// Hooks for the tests that run the real program: a host that refuses
// unnamed files (so that the named scratch path runs on any file system),
// and that kills the process at its nth call on a write path, so that a
// test can stop the program at every boundary between two such calls.
#pragma once

#include <memory>

#include "platform/dos/host_file_system.h"

namespace kelvor::dos {

// Set from the environment:
//   KELVOR_TEST_NO_UNNAMED=1   OpenUnnamed answers -EOPNOTSUPP
//   KELVOR_TEST_KILL_AT=N      SIGKILL in place of the Nth write-path call
//   KELVOR_TEST_CALL_COUNT=F   after each write-path call, F holds the
//                              number of such calls so far and the
//                              monotonic clock in nanoseconds
// Write-path calls: opens for writing, OpenUnnamed, Write, Truncate, Sync,
// Close of a file opened for writing, SetMode, SetOwner, CopyAccessList,
// LinkUnnamed, Rename, Remove and SyncDirectory. Nothing (a null pointer)
// when none is set.
std::unique_ptr<HostFileSystem> HostWithTestHooks(HostFileSystem& inner);

}  // namespace kelvor::dos
