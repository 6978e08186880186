#include "platform/terminal/frame_output.h"

#include <curses.h>
#include <term.h>

#include <algorithm>

#include "platform/glyphs.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/terminfo_capability.h"
#include "platform/utf8.h"

namespace kelvor {
namespace {

int TerminalColumns() {
  return COLS > 0 ? COLS : kScreenColumns;
}

std::size_t Index(int row, int column) {
  return static_cast<std::size_t>(row * kScreenColumns + column);
}

// What a cell shows: its glyph and the parts of its style that can be seen.
// A blank shows only its background, whatever its foreground.
struct Look {
  std::uint8_t code = ' ';
  CellStyle style;
  bool blank = true;
  bool operator==(const Look&) const = default;
};

Look LookOf(const Cell& cell, int colours) {
  Look look;
  look.style = StyleForAttribute(cell.attribute, colours);
  look.code = look.style.hidden || cell.character == 0 ? std::uint8_t{' '} : cell.character;
  look.blank = look.code == ' ';
  if (look.blank) {
    look.style.foreground = 0;
    look.style.bold = look.style.dim = look.style.blink = look.style.hidden = false;
  }
  return look;
}

// Glyphs every terminal draws alike, so a run of them can be repeated.
bool PlainAscii(std::uint8_t code) {
  return code >= 0x20 && code < 0x7F;
}

// The longest gap of unchanged cells worth writing over instead of a move.
constexpr int kLongestBridge = 8;

}  // namespace

bool ShowsNothing(const Cell& cell) {
  const Look look = LookOf(cell, 16);
  return look.blank && look.style.background == 0;
}

FrameOutput::FrameOutput(bool utf8, std::string_view codeset) : utf8_(utf8) {
  if (!utf8) narrow_glyphs_ = NarrowGlyphs(codeset);
  cup_ = ParameterizedCapability("cup");
  clear_ = Capability("clear");
  sgr0_ = Capability("sgr0");
  bold_ = Capability("bold");
  dim_ = Capability("dim");
  blink_ = Capability("blink");
  reverse_ = Capability("rev");
  setaf_ = ParameterizedCapability("setaf");
  setab_ = ParameterizedCapability("setab");
  smacs_ = Capability("smacs");
  rmacs_ = Capability("rmacs");
  civis_ = Capability("civis");
  cnorm_ = Capability("cnorm");
  cuf_ = ParameterizedCapability("cuf");
  hpa_ = ParameterizedCapability("hpa");
  el_ = Capability("el");
  ech_ = ParameterizedCapability("ech");
  rep_ = ParameterizedCapability("rep");
  const int colours = tigetnum("colors");
  if (!setaf_.empty() && !setab_.empty()) colours_ = colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
  avoid_last_cell_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  // Without bce an erase fills with the terminal's own background (white
  // on a light terminal): then blanks are written out.
  erase_in_background_ = tigetflag("bce") > 0 && colours_ > 0 && !clear_.empty();
  has_alternate_screen_ = !Capability("smcup").empty();
  const std::string pairs = Capability("acsc");
  if (!smacs_.empty()) {
    for (std::size_t at = 0; at + 1 < pairs.size(); at += 2) {
      const auto letter = static_cast<unsigned char>(pairs[at]);
      if (letter < alternate_map_.size()) alternate_map_[letter] = pairs[at + 1];
    }
  }
}

void FrameOutput::Alternate(std::string& out, bool on) {
  if (state_.alternate == on) return;
  out += on ? smacs_ : rmacs_;
  state_.alternate = on;
}

void FrameOutput::Reset(std::string& out) {
  out += sgr0_;
  // Some terminals' sgr0 also ends the alternate character set; the explicit
  // end makes sure of it on all of them.
  if (state_.alternate) out += rmacs_;
  state_.alternate = false;
  state_.pen = Pen{.known = true};
}

void FrameOutput::Forget() {
  const bool alternate = state_.alternate;
  state_ = State{};
  state_.alternate = alternate;
}

void FrameOutput::SetPen(std::string& out, const CellStyle& style, bool blank) {
  Pen& pen = state_.pen;
  // Attributes can only be turned off all at once, colours with them; on a
  // blank, only the background and reverse show.
  const bool turn_off = !pen.known || (pen.reverse && !style.reverse) ||
                        (!blank && ((pen.bold && !style.bold) || (pen.dim && !style.dim) ||
                                    (pen.blink && !style.blink)));
  if (turn_off) Reset(out);
  const auto turn_on = [&out](bool wanted, bool& on, const std::string& capability) {
    if (!wanted || on) return;
    out += capability;
    on = true;
  };
  if (!blank) {
    turn_on(style.bold, pen.bold, bold_);
    turn_on(style.dim, pen.dim, dim_);
    turn_on(style.blink, pen.blink, blink_);
  }
  turn_on(style.reverse, pen.reverse, reverse_);
  if (colours_ == 0) return;
  if (!blank && pen.foreground != style.foreground) {
    out += setaf_(style.foreground);
    pen.foreground = style.foreground;
  }
  if (pen.background != style.background) {
    out += setab_(style.background);
    pen.background = style.background;
  }
}

void FrameOutput::Glyph(std::string& out, std::uint8_t code) {
  if (utf8_) {
    AppendUtf8(out, GlyphForCode(code));
    return;
  }
  if (const char byte = narrow_glyphs_[code]; byte != 0) {
    Alternate(out, false);
    out.push_back(byte);
    return;
  }
  const char letter = AlternateCharacterFor(code);
  const char drawn = letter != 0 ? alternate_map_[static_cast<unsigned char>(letter)] : 0;
  if (drawn != 0) {
    Alternate(out, true);
    out.push_back(drawn);
    return;
  }
  Alternate(out, false);
  out.push_back(AsciiStandInForCode(code));
}

void FrameOutput::Advance(int count) {
  if (state_.column < 0) return;
  state_.column += count;
  // Past the terminal's last column the cursor waits to wrap: where it
  // stands then differs between terminals.
  if (state_.column >= TerminalColumns()) state_.row = state_.column = -1;
}

bool FrameOutput::LastCell(int row, int column) const {
  return avoid_last_cell_ && row == LINES - 1 && column == TerminalColumns() - 1;
}

int FrameOutput::WriteStep(std::string& out, const Page& page, int row, int column, Step step) {
  const Look look = LookOf(page[Index(row, column)], colours_);
  const auto run_end = [&](const auto& same) {
    int end = column + 1;
    while (end < kScreenColumns && !LastCell(row, end) && same(page[Index(row, end)])) ++end;
    return end;
  };
  if (step == Step::Any && look.blank && erase_in_background_) {
    const int end = run_end([&](const Cell& cell) { return LookOf(cell, colours_) == look; });
    const auto length = static_cast<std::size_t>(end - column);
    if (end == kScreenColumns && !el_.empty() && length > el_.size()) {
      SetPen(out, look.style, true);
      out += el_;  // the cursor stays; the rest of the row is right
      return end;
    }
    const std::string& erase = ech_(end - column);
    // The cursor stays where it is, and a move takes it past the run.
    if (!erase.empty() && length > erase.size() + 4) {
      SetPen(out, look.style, true);
      out += erase;
      return end;
    }
  }
  SetPen(out, look.style, look.blank);
  if (step != Step::Single && !rep_.empty() && PlainAscii(look.code)) {
    const Cell& first = page[Index(row, column)];
    const int end = run_end([&](const Cell& cell) { return cell == first; });
    const std::string& repeat = rep_(look.code, end - column);
    if (repeat.size() < static_cast<std::size_t>(end - column)) {
      Alternate(out, false);
      out += repeat;
      Advance(end - column);
      return end;
    }
  }
  Glyph(out, look.code);
  Advance(1);
  return column + 1;
}

std::string FrameOutput::Move(int row, int column) const {
  std::string best = cup_(row, column);
  if (state_.row != row || state_.column < 0) return best;
  const auto offer = [&best](std::string move) {
    if (!move.empty() && move.size() < best.size()) best = std::move(move);
  };
  if (column == 0) offer("\r");
  offer(hpa_(column));
  if (column > state_.column) offer(cuf_(column - state_.column));
  return best;
}

void FrameOutput::Reach(std::string& out, const Page& page, int row, int column) {
  if (state_.row == row && state_.column == column) return;
  const std::string move = Move(row, column);
  if (state_.row == row && state_.column >= 0 && state_.column < column &&
      column - state_.column <= kLongestBridge) {
    // The cells between are right already: writing them again may be
    // shorter than the move.
    const State before = state_;
    std::string bridge;
    while (state_.row == row && state_.column >= 0 && state_.column < column)
      WriteStep(bridge, page, row, state_.column, Step::Single);
    if (state_.row == row && state_.column == column && bridge.size() <= move.size()) {
      out += bridge;
      return;
    }
    state_ = before;
  }
  out += move;
  state_.row = row;
  state_.column = column;
}

void FrameOutput::Cells(std::string& out, const Page& page, const Page* before) {
  for (int row = 0; row < kScreenRows; ++row) {
    int column = 0;
    while (column < kScreenColumns) {
      // Cells that differ may still look alike (a blank's foreground); the
      // look is worked out only for those.
      const auto same = [&](int at) {
        if (before == nullptr) return false;
        const Cell& was = (*before)[Index(row, at)];
        const Cell& is = page[Index(row, at)];
        return was == is || LookOf(was, colours_) == LookOf(is, colours_);
      };
      while (column < kScreenColumns && same(column)) ++column;
      if (column == kScreenColumns || LastCell(row, column)) break;
      Reach(out, page, row, column);
      column = WriteStep(out, page, row, column, Step::Any);
    }
  }
}

void FrameOutput::Redraw(std::string& out, const Page& page) {
  Reset(out);
  if (!erase_in_background_) {
    // The clear leaves the terminal's own background: every cell is drawn.
    out += clear_;
    state_.row = state_.column = clear_.empty() ? -1 : 0;
    Cells(out, page, nullptr);
    return;
  }
  // Cleared in the background most cells have, the clear draws them.
  std::array<int, 8> backgrounds{};
  for (const Cell& cell : page) ++backgrounds[static_cast<std::size_t>((cell.attribute >> 4) & 7)];
  const auto most = static_cast<std::uint8_t>(
      std::max_element(backgrounds.begin(), backgrounds.end()) - backgrounds.begin());
  const Cell blank{' ', static_cast<std::uint8_t>(most << 4 | 0x07)};
  SetPen(out, LookOf(blank, colours_).style, true);
  out += clear_;
  state_.row = state_.column = 0;
  Page cleared;
  cleared.fill(blank);
  Cells(out, page, &cleared);
}

void FrameOutput::Rows(std::string& out, const Page& page, int last) {
  Forget();
  for (int row = 0; row <= last && row < kScreenRows; ++row) {
    // Every column, blanks too: the picture is a solid block on any
    // background the terminal has.
    for (int column = 0; column < kScreenColumns;)
      column = WriteStep(out, page, row, column, Step::Repeat);
    Reset(out);
    // A terminal of 80 columns that wraps at once has begun the next line.
    if (!(avoid_last_cell_ && TerminalColumns() == kScreenColumns)) out += "\r\n";
  }
  Forget();
}

void FrameOutput::Clear(std::string& out) {
  Reset(out);
  out += clear_;
  state_.row = state_.column = clear_.empty() ? -1 : 0;
}

void FrameOutput::MoveTo(std::string& out, int row, int column) {
  out += Move(row, column);
  state_.row = row;
  state_.column = column;
}

void FrameOutput::CursorVisible(std::string& out, bool visible) const {
  out += visible ? cnorm_ : civis_;
}

void FrameOutput::Text(std::string& out, std::string_view text) {
  Reset(out);
  out += text;
  state_.row = state_.column = -1;
}

}  // namespace kelvor
