// Names typed in the program are code page 437; names on the host are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kelvor::dos {

// The host form of a typed name: the bytes 128-255 as the UTF-8 of the
// characters they show (0x82 "é" -> C3 A9), everything else as it is.
std::string HostFormOf(std::string_view typed);

// The code page 437 form of a host name, for showing it: each character as
// its code where code page 437 has one, `?` for the rest. Control characters
// and the backslash (which would split the name in a DOS path) are `?` too,
// and so is each byte that is no part of valid UTF-8.
std::string DosFormOf(std::string_view host);

}  // namespace kelvor::dos
