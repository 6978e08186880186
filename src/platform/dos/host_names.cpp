#include "platform/dos/host_names.h"

#include <cstddef>
#include <cstdint>

#include "platform/terminal/glyphs.h"

namespace kelvor::dos {

namespace {

// The character that starts at `text[at]` and its length in bytes; a length
// of 0 when the bytes there are no valid UTF-8 (overlong forms and
// surrogates included).
char32_t DecodeUtf8(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  length = 0;
  std::size_t size = 0;
  char32_t character = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2, character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3, character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4, character = lead & 0x07;
  } else {
    return 0;
  }
  if (at + size > text.size()) return 0;
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    character = (character << 6) | (byte(i) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kSmallest[size] || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF)) {
    return 0;
  }
  length = size;
  return character;
}

}  // namespace

std::string HostFormOf(std::string_view typed) {
  std::string host;
  host.reserve(typed.size());
  for (const char c : typed) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code < 0x80) {
      host.push_back(c);
      continue;
    }
    // Every glyph of the upper half lies below U+10000: two or three bytes.
    const char32_t glyph = GlyphForCode(code);
    if (glyph < 0x800) {
      host.push_back(static_cast<char>(0xC0 | (glyph >> 6)));
    } else {
      host.push_back(static_cast<char>(0xE0 | (glyph >> 12)));
      host.push_back(static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)));
    }
    host.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
  }
  return host;
}

std::string DosFormOf(std::string_view host) {
  std::string shown;
  shown.reserve(host.size());
  for (std::size_t at = 0; at < host.size();) {
    std::size_t length = 0;
    const char32_t character = DecodeUtf8(host, at, length);
    if (length == 0) {
      shown.push_back('?');
      ++at;
      continue;
    }
    at += length;
    if (character >= 0x20 && character < 0x7F && character != '\\') {
      shown.push_back(static_cast<char>(character));
    } else if (const auto code = UpperCodeForGlyph(character); code && character >= 0x80) {
      shown.push_back(static_cast<char>(*code));
    } else {
      shown.push_back('?');
    }
  }
  return shown;
}

}  // namespace kelvor::dos
