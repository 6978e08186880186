#include "platform/dos/host_names.h"

#include <cstdint>

#include "platform/terminal/glyphs.h"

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

}  // namespace kelvor::dos
