// The bytes that take the terminal from one picture to the next, built from
// its terminfo description. A frame is gathered whole and handed to the
// terminal in one write, so it never shows half drawn. Frames are lean, as a
// slow link needs them: only the parts of a style that change are sent, a
// blank ignores the foreground, a short gap of unchanged cells is written
// over instead of moving the cursor, and runs of blanks are erased where the
// terminal erases in the current background.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/locale.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/terminfo_capability.h"
#include "platform/video.h"

namespace kelvor {

// A blank on black: the picture left after the end stops at the last row
// that holds anything else.
bool ShowsNothing(const Cell& cell);

class FrameOutput {
 public:
  // Reads the capabilities of the terminal that curses has set up. `utf8`:
  // the glyphs go out as UTF-8; otherwise line drawing, blocks and shades
  // through the alternate character set where the terminal has it.
  // In a locale of one byte per character, the glyphs the set has go out
  // in it (`codeset` as nl_langinfo(CODESET) names it).
  explicit FrameOutput(bool utf8, std::string_view codeset = LocaleCharacterSet());

  // The cells of `page` that look different from `before`, which the
  // terminal shows.
  // Without `before`, every cell.
  void Cells(std::string& out, const Page& page, const Page* before);
  // The whole page on a screen whose content is unknown: one clear, in the
  // page's background where the terminal clears in it, then what the clear
  // did not already draw.
  void Redraw(std::string& out, const Page& page);
  // Rows 0 to `last` of `page` as lines of 80 columns in their colours, each
  // ending in a line end: the picture left on the normal screen.
  void Rows(std::string& out, const Page& page, int last);

  // Clears the screen in the terminal's own colours.
  void Clear(std::string& out);
  void MoveTo(std::string& out, int row, int column);
  void CursorVisible(std::string& out, bool visible) const;
  bool CanHideCursor() const { return !civis_.empty(); }
  // Whether the terminal keeps the program's screen apart from the shell's.
  bool HasAlternateScreen() const { return has_alternate_screen_; }
  // Plain text in the terminal's normal attributes.
  void Text(std::string& out, std::string_view text);
  // Normal attributes and character set again.
  void Reset(std::string& out);
  // What the terminal's cursor and attributes are is not known any more.
  void Forget();

 private:
  // What the terminal's attributes are, as last sent.
  struct Pen {
    bool known = false;  // nothing is known before the first reset
    bool bold = false, dim = false, blink = false, reverse = false;
    int foreground = -1, background = -1;  // -1: the terminal's own
  };
  struct State {
    Pen pen;
    bool alternate = false;
    int row = -1, column = -1;  // the cursor; -1: unknown
  };

  enum class Step {
    Single,  // one cell
    Repeat,  // or a run of one glyph, repeated by the terminal
    Any,     // or a run of blanks erased
  };
  // Writes cells of `row` from `column` on, as far as one step goes; returns
  // the column after them.
  int WriteStep(std::string& out, const Page& page, int row, int column, Step step);
  // Takes the cursor to (row, column), over a gap of cells that are
  // already right when that is shorter than a move.
  void Reach(std::string& out, const Page& page, int row, int column);
  std::string Move(int row, int column) const;
  void SetPen(std::string& out, const CellStyle& style, bool blank);
  void Glyph(std::string& out, std::uint8_t code);
  void Alternate(std::string& out, bool on);
  void Advance(int count);
  bool LastCell(int row, int column) const;

  bool utf8_;
  int colours_ = 0;
  bool avoid_last_cell_ = false;      // writing there would scroll the screen
  bool erase_in_background_ = false;  // bce: erasing fills with the current background
  bool has_alternate_screen_ = false;
  std::string clear_, sgr0_, bold_, dim_, blink_, reverse_, smacs_, rmacs_, civis_, cnorm_, el_;
  ParameterizedCapability cup_, setaf_, setab_, cuf_, hpa_, ech_, rep_;
  std::array<char, 128> alternate_map_{};  // acsc: letter -> the terminal's byte
  std::array<char, 256> narrow_glyphs_{};  // the locale's byte for a code, or 0
  State state_;
};

}  // namespace kelvor
