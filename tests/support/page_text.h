// A whole screen page as the eye reads it, to compare with the page a test
// expects.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/glyphs.h"
#include "platform/video.h"
#include "support/test_text.h"

namespace kelvor {

// A page as Video::ToString gives it, each character as the glyph the PC
// shows (UTF-8) and each row without its trailing blanks: a whole screen to
// compare with the one a test expects.
inline std::string PageText(const Video& video, int page) {
  std::string text;
  std::string row;
  for (const char byte : video.ToString(page)) {
    if (byte == '\n') {
      text += Trimmed(row) + "\n";
      row.clear();
      continue;
    }
    const char32_t glyph = GlyphForCode(static_cast<std::uint8_t>(byte));
    if (glyph < 0x80) {
      row.push_back(static_cast<char>(glyph));
    } else if (glyph < 0x800) {
      row.push_back(static_cast<char>(0xC0 | (glyph >> 6)));
      row.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
    } else {
      row.push_back(static_cast<char>(0xE0 | (glyph >> 12)));
      row.push_back(static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)));
      row.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
    }
  }
  return text;
}

inline std::string VisiblePageText(const Video& video) {
  return PageText(video, video.visible_page);
}

}  // namespace kelvor
