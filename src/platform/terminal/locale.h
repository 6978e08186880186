// The locale the terminal is driven in.
#pragma once

namespace kelvor {

// Takes the user's locale; returns whether it speaks UTF-8. A UTF-8 locale
// that is asked for but not installed (en_US.UTF-8 on a minimal system)
// falls back to C.UTF-8 for the characters, rather than to ASCII.
bool UseLocale();

}  // namespace kelvor
