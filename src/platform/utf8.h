// UTF-8, the host's spelling of names and the terminal's of characters.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The pieces of the strict form, for a decoder that gets its bytes one by
// one. Together they admit exactly the well-formed characters.

// The length in bytes (1 to 4) of the character that `lead` begins, or 0:
// a continuation byte begins none, C0 and C1 only ever begin overlong forms,
// and F5 and above lie past U+10FFFF.
constexpr std::size_t Utf8Length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The bits of the character that `lead` holds, for a lead of `length` bytes.
constexpr char32_t Utf8LeadBits(std::uint8_t lead, std::size_t length) {
  return length == 1 ? lead : lead & (0x7Fu >> length);
}

constexpr bool IsUtf8Continuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// Whether `byte` may come second after `lead`: narrower after E0 and F0 (no
// overlong forms), ED (no surrogates) and F4 (nothing past U+10FFFF). Any
// continuation byte may come after that.
constexpr bool Utf8SecondByteFits(std::uint8_t lead, std::uint8_t byte) {
  switch (lead) {
    case 0xE0:
      return byte >= 0xA0 && byte <= 0xBF;
    case 0xED:
      return byte >= 0x80 && byte <= 0x9F;
    case 0xF0:
      return byte >= 0x90 && byte <= 0xBF;
    case 0xF4:
      return byte >= 0x80 && byte <= 0x8F;
    default:
      return IsUtf8Continuation(byte);
  }
}

}  // namespace kelvor
