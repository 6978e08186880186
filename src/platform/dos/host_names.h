// Names typed in the program are code page 437; names on the host are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kelvor::dos {

// The host form of a typed name: the bytes 128-255 as the UTF-8 of the
// characters they show (0x82 "é" -> C3 A9), everything else as it is.
std::string HostFormOf(std::string_view typed);

}  // namespace kelvor::dos
