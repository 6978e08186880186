// Ending the process the way a signal ends it.
#pragma once

namespace kelvor {

// Ends the process by `signal` with its default action, so the parent sees
// the signal as the cause (falls back to exit status 128 + signal). Called
// once the terminal has been given back.
[[noreturn]] void EndBySignal(int signal);

}  // namespace kelvor
