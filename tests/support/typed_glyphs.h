// Code page 437 text as a UTF-8 terminal sends it when it is typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/glyphs.h"
#include "platform/utf8.h"

namespace kelvor {

// Each character as its glyph (ü for 81h, ░ for B0h), ASCII as itself.
inline std::string TypedGlyphs(std::string_view cp437) {
  std::string bytes;
  for (const char code : cp437) {
    const auto byte = static_cast<std::uint8_t>(code);
    if (byte < 0x80) {
      bytes.push_back(code);
    } else {
      AppendUtf8(bytes, GlyphForCode(byte));
    }
  }
  return bytes;
}

}  // namespace kelvor
