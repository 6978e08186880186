// Frames played into a terminal model (libvterm) on a light and a dark
// background: whatever the bytes save, the screen must end up showing every
// cell of the page, in its colours, with an explicit background everywhere.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vterm.h>

#include <random>
#include <string>

#include "platform/glyphs.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/frame_output.h"

// Last: the macros of <term.h> (lines, columns, ...) would rename words of
// the headers above.
#include "platform/terminal/term_description.h"

namespace kelvor {
namespace {

struct ScreenCase {
  const char* term;
  // Handed to StyleForAttribute to work out the expected look, so it has to match the colours the
  // output really uses on this terminal.
  int colours;
  bool erases;  // bce: erasing may stand in for blanks
  bool light;   // the terminal's own background is white
};

// Test names may hold only letters and digits and must differ: "xterm-256color" becomes
// "xterm256colorOnLight" or "xterm256colorOnDark", and the ending keeps its two cases apart.
std::string CaseLabel(const ::testing::TestParamInfo<ScreenCase>& info) {
  std::string label;
  for (const char c : std::string(info.param.term)) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) label += c;
  }
  return label + (info.param.light ? "OnLight" : "OnDark");
}

// A libvterm terminal that keeps its screen from one Feed to the next, so a cell drawn wrongly
// stays wrong until it is written again. It owns vterm_, while screen_ belongs to vterm_ and goes
// with it; a copy would free the same terminal twice, hence no copying.
class Model {
 public:
  explicit Model(bool light) : vterm_(vterm_new(kScreenRows, kScreenColumns)) {
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    VTermColor foreground;
    VTermColor background;
    if (light) {
      vterm_color_rgb(&foreground, 0, 0, 0);
      vterm_color_rgb(&background, 255, 255, 255);
    } else {
      vterm_color_rgb(&foreground, 229, 229, 229);
      vterm_color_rgb(&background, 0, 0, 0);
    }
    vterm_state_set_default_colors(vterm_obtain_state(vterm_), &foreground, &background);
    // The reset comes after the default colours, so the cleared screen starts out on the chosen
    // light or dark background.
    vterm_screen_reset(screen_, 1);
  }
  ~Model() { vterm_free(vterm_); }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  void Feed(const std::string& bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

  // Where the page and the screen differ, or "" when they agree.
  std::string Mismatch(const Page& page, int colours, int rows = kScreenRows) const {
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        const Cell& cell = page[static_cast<std::size_t>(row * kScreenColumns + column)];
        const CellStyle style = StyleForAttribute(cell.attribute, colours);
        VTermScreenCell shown{};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &shown);
        // Black on black and code 0 are both expected as a plain space, whatever character the
        // hidden cell holds.
        const std::uint8_t code = style.hidden || cell.character == 0 ? ' ' : cell.character;
        // libvterm reports a cell that was erased or never written with no character at all;
        // taking that as a space lets an erase stand for written blanks.
        const char32_t glyph = shown.chars[0] == 0 ? U' ' : shown.chars[0];
        const std::string at = "row " + std::to_string(row) + " column " + std::to_string(column);
        if (glyph != GlyphForCode(code)) return at + ": glyph " + std::to_string(glyph);
        // The right shade is not enough: the background must be set by palette number. A cell left
        // on the default would look right on a black terminal and wrong on a white one. Attribute
        // 17h, for example, needs number 4.
        if (!VTERM_COLOR_IS_INDEXED(&shown.bg) || VTERM_COLOR_IS_DEFAULT_BG(&shown.bg) ||
            shown.bg.indexed.idx != style.background)
          return at + ": not on background " + std::to_string(style.background);
        if (code == ' ') continue;  // a blank shows no more
        if (!VTERM_COLOR_IS_INDEXED(&shown.fg) || VTERM_COLOR_IS_DEFAULT_FG(&shown.fg) ||
            shown.fg.indexed.idx != style.foreground)
          return at + ": not in foreground " + std::to_string(style.foreground);
        // Number and flag only mean something together: yellow, 0Eh, is foreground 11 without bold
        // in 16 colours, but foreground 3 with bold in 8.
        if ((shown.attrs.bold != 0) != style.bold) return at + ": bold";
        if ((shown.attrs.blink != 0) != style.blink) return at + ": blink";
      }
    }
    return "";
  }

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
};

class FrameScreenTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // A fatal failure here keeps the test body from running, so a terminal whose description cannot
  // be loaded fails under its own name.
  void SetUp() override { ASSERT_TRUE(term_.Loaded()) << GetParam().term; }

  TermDescription term_{GetParam().term};

  // Text in a few colours, runs of one letter, line drawing, blanks on
  // several backgrounds, black on black, and code 0.
  Cell RandomCell() {
    static constexpr std::uint8_t kAttributes[] = {0x07, 0x0F, 0x0E, 0x0B, 0x1F, 0x1E, 0x4F,
                                                   0x9F, 0x8C, 0x08, 0x00, 0x70, 0x17};
    static constexpr std::uint8_t kCharacters[] = {' ',  ' ',  ' ',  ' ', 'A', 'x',  '-',
                                                   0xC4, 0xCD, 0xFE, 0,   '1', 0xB0, 0x01};
    // Braces evaluate left to right, so the character is drawn from random_ before the attribute
    // and the sequence does not depend on the compiler.
    return Cell{kCharacters[random_() % std::size(kCharacters)],
                kAttributes[random_() % std::size(kAttributes)]};
  }

  // Overwrites 1 to 12 stretches of up to 90 cells and leaves the rest alone, so the next frame is
  // a partial change. A stretch may run on into the next row but is cut at the end of the page.
  void Scribble(Page& page) {
    const int strokes = 1 + static_cast<int>(random_() % 12);
    for (int stroke = 0; stroke < strokes; ++stroke) {
      const auto start = random_() % page.size();
      const auto length = std::min<std::size_t>(1 + random_() % 90, page.size() - start);
      const bool one_cell = random_() % 2 == 0;
      const Cell repeated = RandomCell();
      for (std::size_t at = start; at < start + length; ++at)
        page[at] = one_cell ? repeated : RandomCell();
    }
  }

  // The fixed seed makes a failure repeatable; each test gets a new fixture and so starts the
  // sequence afresh.
  std::mt19937 random_{20261225};
};

TEST_P(FrameScreenTest, EveryFrameLeavesThePageOnTheScreen) {
  const ScreenCase& c = GetParam();
  FrameOutput output(true);
  Model model(c.light);
  Page page;
  page.fill(Cell{' ', 0x07});
  Scribble(page);
  std::string bytes;
  output.Redraw(bytes, page);
  model.Feed(bytes);
  ASSERT_EQ(model.Mismatch(page, c.colours), "") << "after the redraw";
  for (int frame = 0; frame < 200; ++frame) {
    // Must be copied before Scribble: it is what the model shows now, and Cells is given it as the
    // earlier page to compare with.
    const Page before = page;
    Scribble(page);
    std::string out;
    output.Cells(out, page, &before);
    output.Reset(out);
    model.Feed(out);
    ASSERT_EQ(model.Mismatch(page, c.colours), "") << "frame " << frame;
    // The screen comparison cannot catch this, as libvterm itself erases in the current
    // background. The bytes are therefore searched for the erase to the end of the line.
    if (!c.erases) {
      EXPECT_EQ(out.find("\x1b[K"), std::string::npos) << "an erase without bce";
    }
  }
}

TEST_P(FrameScreenTest, TheRowsLeftAfterTheEndAreSolid) {
  const ScreenCase& c = GetParam();
  FrameOutput output(true);
  Model model(c.light);
  Page page;
  page.fill(Cell{' ', 0x07});
  Scribble(page);
  std::string out;
  // 20 is the last row drawn, not a count: rows 0 to 20 make the 21 rows compared below.
  output.Rows(out, page, 20);
  model.Feed(out);
  EXPECT_EQ(model.Mismatch(page, c.colours, 21), "");
}

// The list covers 16 and 8 colours, each with and without erasing in the background colour; both
// tests run on every entry.
INSTANTIATE_TEST_SUITE_P(Terminals, FrameScreenTest,
                         ::testing::Values(ScreenCase{"xterm-256color", 16, true, true},
                                           ScreenCase{"xterm-256color", 16, true, false},
                                           ScreenCase{"xterm", 8, true, true},
                                           ScreenCase{"screen", 8, false, true},
                                           ScreenCase{"tmux-256color", 16, false, false},
                                           ScreenCase{"linux", 8, true, false}),
                         CaseLabel);

}  // namespace
}  // namespace kelvor
