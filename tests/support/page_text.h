// A whole screen page as the eye reads it, to compare with the page a test
// expects.
#pragma once

#include <cstdint>
#include <string>

#include "platform/glyphs.h"
#include "platform/utf8.h"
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
    AppendUtf8(row, GlyphForCode(static_cast<std::uint8_t>(byte)));
  }
  return text;
}

inline std::string VisiblePageText(const Video& video) {
  return PageText(video, video.visible_page);
}

}  // namespace kelvor
