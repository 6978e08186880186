/*
 * Turns UTF-8 bytes into character numbers and back; the decoder applies the header's strict
 * checks, while the encoder checks nothing.
 */
#include "platform/utf8.h"

namespace kelvor {

// `at` must lie below the size of `text`, since the lead byte is read before any check.
char32_t DecodeUtf8(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  // Zero stands until the last byte has passed, so each early return reports failure; a real
  // character 0 has length 1.
  length = 0;
  const std::size_t size = Utf8Length(lead);
  if (size == 0 || at + size > text.size()) return 0;
  char32_t character = Utf8LeadBits(lead, size);
  for (std::size_t i = 1; i < size; ++i) {
    const bool fits = i == 1 ? Utf8SecondByteFits(lead, byte(i)) : IsUtf8Continuation(byte(i));
    if (!fits) return 0;
    // Each further byte adds six bits: E2 94 80 gives 2h, then 94h, then 2500h.
    character = (character << 6) | (byte(i) & 0x3F);
  }
  length = size;
  return character;
}

void AppendUtf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out.push_back(static_cast<char>(character));
  } else if (character < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (character >> 6)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  } else if (character < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (character >> 12)));
    out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (character >> 18)));
    out.push_back(static_cast<char>(0x80 | ((character >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  }
}

}  // namespace kelvor
