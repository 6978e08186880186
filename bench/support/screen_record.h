// The screens of a run in a pseudo-terminal, written in the form that the
// ncurses reference program (bench/reference/ncurses_screens.cpp) reads, so
// that it can draw the very same screens.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/support/pty_session.h"

namespace kelvor::bench {

struct RecordedScreen {
  bool redraw = false;
  std::vector<std::uint8_t> bytes;  // 25 x 80 cells of 7 bytes
};

// The first 25 rows and 80 columns of what the session shows. A blank takes
// the foreground of the text before it on a background alike, as the page
// that kelvor drew holds it: the reference then has no more colour changes
// to make than kelvor's page asks for.
inline RecordedScreen RecordScreen(const e2e::PtySession& session, bool redraw) {
  RecordedScreen screen{redraw, {}};
  for (int row = 1; row <= 25; ++row) {
    int last_foreground = 7;
    int last_background = 0;
    for (int column = 1; column <= 80; ++column) {
      const char32_t character = session.CharAt(row, column);
      int background = session.Background(row, column);
      if (background < 0) background = 0;
      int foreground = session.Foreground(row, column);
      if (character == U' ') {
        foreground = background == last_background ? last_foreground : 7;
      } else if (foreground < 0) {
        foreground = 7;
      }
      if (foreground > 15) foreground = 7;
      if (background > 7) background = 0;
      last_foreground = foreground;
      last_background = background;
      for (int shift = 0; shift < 32; shift += 8)
        screen.bytes.push_back(static_cast<std::uint8_t>(character >> shift));
      screen.bytes.push_back(static_cast<std::uint8_t>(foreground));
      screen.bytes.push_back(static_cast<std::uint8_t>(background));
      screen.bytes.push_back(session.Blink(row, column) ? 1 : 0);
    }
  }
  return screen;
}

inline void WriteScreens(const std::string& path, const std::vector<RecordedScreen>& screens) {
  std::ofstream out(path, std::ios::binary);
  for (const RecordedScreen& screen : screens) {
    out.put(screen.redraw ? 1 : 0);
    out.write(reinterpret_cast<const char*>(screen.bytes.data()),
              static_cast<std::streamsize>(screen.bytes.size()));
  }
}

}  // namespace kelvor::bench
