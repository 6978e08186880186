// The locale the terminal is driven in.
#pragma once

namespace kelvor {

// Takes the character set of the user's locale (LC_CTYPE alone); returns
// whether it is UTF-8. A UTF-8 locale
// that is asked for but not installed (en_US.UTF-8 on a minimal system)
// falls back to C.UTF-8 for the characters, rather than to ASCII.
bool UseLocale();

// The character set of the locale taken, as nl_langinfo(CODESET) names it.
const char* LocaleCharacterSet();

}  // namespace kelvor
