// The bytes that take the terminal from one picture to the next, built from
// its terminfo description. A frame is gathered whole and handed to the
// terminal in one write, so it never shows half drawn.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/video.h"

namespace kelvor {

class FrameOutput {
 public:
  // Reads the capabilities of the terminal that curses has set up. `utf8`:
  // the glyphs go out as UTF-8; otherwise line drawing, blocks and shades
  // through the alternate character set where the terminal has it.
  explicit FrameOutput(bool utf8);

  // Colours the terminal can set: 16, 8 or 0.
  int Colours() const { return colours_; }

  // The cells of `page` that differ from `before` (every cell without it).
  void Cells(std::string& out, const Page& page, const Page* before);
  // Rows 0 to `last` of `page` as lines of text, each ending in a line end,
  // blanks at a row's end left out: the picture left on the normal screen.
  void Rows(std::string& out, const Page& page, int last);

  void Clear(std::string& out);
  void MoveTo(std::string& out, int row, int column) const;
  void CursorVisible(std::string& out, bool visible) const;
  // Plain text in the terminal's normal attributes.
  void Text(std::string& out, std::string_view text);
  // Normal attributes and character set again.
  void Reset(std::string& out);

 private:
  void Style(std::string& out, std::uint8_t attribute);
  void Glyph(std::string& out, std::uint8_t code);
  void Alternate(std::string& out, bool on);

  bool utf8_;
  int colours_ = 0;
  bool avoid_last_cell_ = false;  // writing there would scroll the screen
  std::string cup_, clear_, sgr0_, bold_, dim_, blink_, reverse_, setaf_, setab_, smacs_, rmacs_,
      civis_, cnorm_;
  std::array<char, 128> alternate_map_{};  // acsc: letter -> the terminal's byte
  std::optional<std::uint8_t> attribute_;  // as last sent (none: unknown)
  bool alternate_ = false;
};

}  // namespace kelvor
