// UTF-8, the host's spelling of names and the terminal's of characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvor {

// The character that starts at `text[at]`, with its length in bytes in
// `length`; a length of 0 when the bytes there are no well-formed UTF-8
// (a stray continuation byte, an overlong form, a surrogate, a value past
// U+10FFFF, or a character cut short by the end of `text`).
char32_t DecodeUtf8(std::string_view text, std::size_t at, std::size_t& length);

// Appends the UTF-8 bytes of `character` (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t character);

}  // namespace kelvor
