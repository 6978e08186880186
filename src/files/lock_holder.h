// Who holds the lock of a file, as /proc tells it: the process id from the
// FLOCK line of /proc/locks with the file's device and inode, the user from
// /proc/PID/status, whether it is a kelvor from /proc/PID/comm. Read through
// the host interface, so a test can give /proc any content.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/sharing_refusals.h"
#include "platform/dos/host_file_system.h"

namespace kelvor {

// The process id of the first holder of a FLOCK on the file in the text of
// /proc/locks (waiters left out); nothing when no line names the file.
std::optional<int> FlockHolderIn(std::string_view locks, std::uint64_t device, std::uint64_t inode);

// The real user id on the Uid line of a /proc/PID/status text.
std::optional<std::uint32_t> RealUserIn(std::string_view status);

// Nothing seen where /proc hides the holder (not mounted, hidepid, another
// pid namespace, or no FLOCK line for the file).
LockHolder FindLockHolder(dos::HostFileSystem& host, std::uint64_t device, std::uint64_t inode);

}  // namespace kelvor
