#include "platform/terminal/frame_output.h"

#include <curses.h>
#include <term.h>

#include "platform/terminal/colours.h"
#include "platform/terminal/glyphs.h"

namespace kelvor {
namespace {

// Delays written as "$<5>" are for terminals of the 1980s; a pseudo-terminal
// needs none, and they must not reach the screen as text.
std::string WithoutPadding(const char* text) {
  std::string result;
  if (text == nullptr) return result;
  for (const char* at = text; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = at + 2;
      while (*end != '\0' && *end != '>') ++end;
      if (*end == '>') {
        at = end;
        continue;
      }
    }
    result.push_back(*at);
  }
  return result;
}

std::string Capability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(text);
}

std::string WithParameters(const std::string& capability, int first, int second = 0) {
  if (capability.empty()) return {};
  return WithoutPadding(tiparm(capability.c_str(), first, second));
}

void AppendUtf8(std::string& out, char32_t character) {
  if (character < 0x80) {
    out.push_back(static_cast<char>(character));
  } else if (character < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (character >> 6)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (character >> 12)));
    out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  }
}

bool IsBlank(const Cell& cell) {
  return (cell.character == ' ' || cell.character == 0) && (cell.attribute & 0xF0) == 0;
}

}  // namespace

FrameOutput::FrameOutput(bool utf8) : utf8_(utf8) {
  cup_ = Capability("cup");
  clear_ = Capability("clear");
  sgr0_ = Capability("sgr0");
  bold_ = Capability("bold");
  dim_ = Capability("dim");
  blink_ = Capability("blink");
  reverse_ = Capability("rev");
  setaf_ = Capability("setaf");
  setab_ = Capability("setab");
  smacs_ = Capability("smacs");
  rmacs_ = Capability("rmacs");
  civis_ = Capability("civis");
  cnorm_ = Capability("cnorm");
  const int colours = tigetnum("colors");
  if (!setaf_.empty() && !setab_.empty()) colours_ = colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
  avoid_last_cell_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  const std::string pairs = Capability("acsc");
  if (!smacs_.empty()) {
    for (std::size_t at = 0; at + 1 < pairs.size(); at += 2) {
      const auto letter = static_cast<unsigned char>(pairs[at]);
      if (letter < alternate_map_.size()) alternate_map_[letter] = pairs[at + 1];
    }
  }
}

void FrameOutput::Alternate(std::string& out, bool on) {
  if (alternate_ == on) return;
  out += on ? smacs_ : rmacs_;
  alternate_ = on;
}

void FrameOutput::Reset(std::string& out) {
  out += sgr0_;
  // Some terminals' sgr0 also ends the alternate character set; the explicit
  // end makes sure of it on all of them.
  if (alternate_) out += rmacs_;
  alternate_ = false;
  attribute_.reset();
}

void FrameOutput::Style(std::string& out, std::uint8_t attribute) {
  if (attribute_ == attribute) return;
  const CellStyle style = StyleForAttribute(attribute, colours_);
  // Each style is built from plain text up.
  Reset(out);
  if (style.bold) out += bold_;
  if (style.dim) out += dim_;
  if (style.blink) out += blink_;
  if (style.reverse) out += reverse_;
  if (colours_ > 0) {
    out += WithParameters(setaf_, style.foreground);
    out += WithParameters(setab_, style.background);
  }
  attribute_ = attribute;
}

void FrameOutput::Glyph(std::string& out, std::uint8_t code) {
  const CellStyle style = StyleForAttribute(attribute_.value_or(0x07), colours_);
  if (style.hidden) code = ' ';
  if (utf8_) {
    AppendUtf8(out, GlyphForCode(code));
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

void FrameOutput::Cells(std::string& out, const Page& page, const Page* before) {
  for (int row = 0; row < kScreenRows; ++row) {
    int column = 0;
    while (column < kScreenColumns) {
      const auto index = [row](int at) {
        return static_cast<std::size_t>(row * kScreenColumns + at);
      };
      if (before != nullptr && (*before)[index(column)] == page[index(column)]) {
        ++column;
        continue;
      }
      MoveTo(out, row, column);
      for (; column < kScreenColumns; ++column) {
        const Cell& cell = page[index(column)];
        if (before != nullptr && (*before)[index(column)] == cell) break;
        if (avoid_last_cell_ && row == LINES - 1 && column == COLS - 1) break;
        Style(out, cell.attribute);
        Glyph(out, cell.character);
      }
      ++column;
    }
  }
}

void FrameOutput::Rows(std::string& out, const Page& page, int last) {
  for (int row = 0; row <= last && row < kScreenRows; ++row) {
    int end = kScreenColumns;
    const auto cell = [&](int column) -> const Cell& {
      return page[static_cast<std::size_t>(row * kScreenColumns + column)];
    };
    while (end > 0 && IsBlank(cell(end - 1))) --end;
    for (int column = 0; column < end; ++column) {
      Style(out, cell(column).attribute);
      Glyph(out, cell(column).character);
    }
    Reset(out);
    out += "\r\n";
  }
}

void FrameOutput::Clear(std::string& out) {
  Reset(out);
  out += clear_;
}

void FrameOutput::MoveTo(std::string& out, int row, int column) const {
  out += WithParameters(cup_, row, column);
}

void FrameOutput::CursorVisible(std::string& out, bool visible) const {
  out += visible ? cnorm_ : civis_;
}

void FrameOutput::Text(std::string& out, std::string_view text) {
  Reset(out);
  out += text;
}

}  // namespace kelvor
