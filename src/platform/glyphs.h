// Code page 437 on a Unicode terminal: the glyph the PC shows for each
// character code, an ASCII stand-in for terminals that cannot show it, and the
// way back from a typed Unicode character to its code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvor {

// The Unicode character the PC draws for `code`. Codes 1-31 and 127 are the
// PC's pictures (smileys, card suits, arrows), not controls; code 0 is a
// blank.
char32_t GlyphForCode(std::uint8_t code);

// A printable ASCII character that looks most like the glyph, for terminals
// whose locale is not UTF-8.
char AsciiStandInForCode(std::uint8_t code);

// The letter of the VT100 alternate character set (as terminfo's acsc names
// them: 'q' a horizontal line, 'l' an upper left corner, 'a' a shade, ...)
// that draws `code` best, or 0 when there is none. The double and mixed
// lines share the letters of the single ones: the box keeps its shape.
char AlternateCharacterFor(std::uint8_t code);

// For each code, the byte that draws its glyph in a character set of one
// byte per character (ISO-8859-1: the code page's é 82h is E9h), or 0 where
// the set has none (and for ASCII itself, which needs no table). `codeset`
// as nl_langinfo(CODESET) names it.
std::array<char, 256> NarrowGlyphs(std::string_view codeset);

// The character code 128-255 whose glyph is `character`, if there is one.
// Only the upper half is looked up: a typed smiley is not a control code.
std::optional<std::uint8_t> UpperCodeForGlyph(char32_t character);

}  // namespace kelvor
