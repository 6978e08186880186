/*
 * Converts names between code page 437 and UTF-8 one character at a time. The way back to code
 * page 437 can lose characters, as several host names may show as the same text with question
 * marks, so its result cannot serve to find the file again.
 */
#include "platform/dos/host_names.h"

#include <cstddef>
#include <cstdint>

#include "platform/glyphs.h"
#include "platform/utf8.h"

namespace kelvor::dos {

std::string HostFormOf(std::string_view typed) {
  std::string host;
  host.reserve(typed.size());
  for (const char c : typed) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code < 0x80) {
      host.push_back(c);
      continue;
    }
    AppendUtf8(host, GlyphForCode(code));
  }
  return host;
}

std::string DosFormOf(std::string_view host) {
  std::string shown;
  shown.reserve(host.size());
  for (std::size_t at = 0; at < host.size();) {
    std::size_t length = 0;
    const char32_t character = DecodeUtf8(host, at, length);
    // Skipping a single byte ensures progress and lets decoding pick up at the next valid
    // character.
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
