/*
 * Tests how a PC character code is shown on a terminal: as a Unicode glyph, as one ASCII byte, as
 * a letter of the alternate character set or as one byte of a narrow character set. Rows of chosen
 * codes are compared with fixed answers, and loops over whole code ranges then hold rules a few
 * rows cannot prove, such as no control characters and no shared glyphs. GlyphForCode is the
 * reference for other mappings: the way back from a typed glyph and the choice of line letters are
 * both tested against it. The tests share no state and can run in any order.
 */
#include "platform/glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace kelvor {
namespace {

struct GlyphCase {
  int code;
  char32_t glyph;
};

TEST(TerminalGlyphs, CodesShowAsThePcDrawsThem) {
  const GlyphCase cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'},
      {0x0D, U'\u266A'}, {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},
      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xB3, U'\u2502'},
      {0xB7, U'\u2556'}, {0xBD, U'\u255C'}, {0xC4, U'\u2500'}, {0xD3, U'\u2559'}, {0xD6, U'\u2553'},
      {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
      {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(GlyphForCode(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
  }
}

TEST(TerminalGlyphs, NoCodeBecomesAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = GlyphForCode(static_cast<std::uint8_t>(code));
    // These ranges would act on a terminal instead of drawing: below 20h, 7Fh, and 80h to 9Fh. A0h
    // is allowed again, because code FFh shows as U+00A0.
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0))
        << "code " << code;
  }
}

TEST(TerminalGlyphs, EveryCodeOneToTwoFiftyFiveHasItsOwnGlyph) {
  std::set<char32_t> seen;
  // Starts at 1 because codes 0 and 20h both draw U+0020; from 0 on, the 256 codes would still
  // give only 255 glyphs.
  for (int code = 1; code < 256; ++code) seen.insert(GlyphForCode(static_cast<std::uint8_t>(code)));
  EXPECT_EQ(seen.size(), 255u);
}

TEST(TerminalGlyphs, StandInsArePrintableAscii) {
  for (int code = 0; code < 256; ++code) {
    const char stand_in = AsciiStandInForCode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(stand_in >= 0x20 && stand_in < 0x7F) << "code " << code;
  }
  EXPECT_EQ(AsciiStandInForCode('Q'), 'Q');
  EXPECT_EQ(AsciiStandInForCode(0xC4), '-');
  EXPECT_EQ(AsciiStandInForCode(0xB3), '|');
  EXPECT_EQ(AsciiStandInForCode(0xD6), '+');
  EXPECT_EQ(AsciiStandInForCode(0xFE), '#');
}

TEST(TerminalGlyphs, TypedGlyphsOfTheUpperHalfMapBack) {
  for (int code = 128; code < 256; ++code) {
    EXPECT_EQ(UpperCodeForGlyph(GlyphForCode(static_cast<std::uint8_t>(code))), code);
  }
  EXPECT_EQ(UpperCodeForGlyph(U'\u00E9'), 0x82);          // é
  EXPECT_EQ(UpperCodeForGlyph(U'\u263A'), std::nullopt);  // the smiley is code 1: no key
  EXPECT_EQ(UpperCodeForGlyph(U'A'), std::nullopt);
  EXPECT_EQ(UpperCodeForGlyph(U'\u20AC'), std::nullopt);  // the euro sign is not in 437
}

struct AlternateCase {
  int code;
  char letter;  // 0: none, the ASCII stand-in is used
};

TEST(TerminalGlyphs, LinesBlocksAndShadesHaveAnAlternateCharacter) {
  // Single and double lines share a letter, so C4h and CDh both expect 'q'; the mixed corners D6h
  // and D5h fall together with DAh on 'l'.
  const AlternateCase cases[] = {
      {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'}, {0xDA, 'l'}, {0xC9, 'l'}, {0xD6, 'l'},
      {0xD5, 'l'}, {0xBF, 'k'}, {0xBB, 'k'}, {0xB7, 'k'}, {0xC0, 'm'}, {0xC8, 'm'}, {0xD3, 'm'},
      {0xD9, 'j'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xC3, 't'}, {0xCC, 't'}, {0xC7, 't'}, {0xB4, 'u'},
      {0xB9, 'u'}, {0xB6, 'u'}, {0xC2, 'w'}, {0xCB, 'w'}, {0xD2, 'w'}, {0xC1, 'v'}, {0xCA, 'v'},
      {0xD0, 'v'}, {0xC5, 'n'}, {0xCE, 'n'}, {0xD7, 'n'}, {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},
      {0xDB, '0'}, {0xDC, '0'}, {0xDF, '0'}, {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'},
      {0xE3, '{'}, {0x9C, '}'}, {0xFA, '~'}, {0xFE, 0},   {0x41, 0},   {0x0F, 0},   {0x82, 0},
  };
  for (const AlternateCase& c : cases) {
    EXPECT_EQ(AlternateCharacterFor(static_cast<std::uint8_t>(c.code)), c.letter)
        << "code " << c.code;
  }
}

TEST(TerminalGlyphs, EveryBoxDrawingGlyphHasALineLetter) {
  for (int code = 128; code < 256; ++code) {
    const char32_t glyph = GlyphForCode(static_cast<std::uint8_t>(code));
    // Only the box drawing block counts here; the solid blocks and shades begin at U+2580 and are
    // covered by the rows above.
    if (glyph < U'\u2500' || glyph > U'\u257F') continue;
    const char letter = AlternateCharacterFor(static_cast<std::uint8_t>(code));
    // The view leaves out the literal's closing zero, so a code without a letter (0) is not found
    // and fails the test.
    EXPECT_NE(std::string_view("qxlkmjtuvwn").find(letter), std::string_view::npos)
        << "code " << code;
  }
}

// In a set of one byte per character, each glyph it has is drawn in it, the
// rest not at all; ASCII and UTF-8 need no table.
TEST(TerminalGlyphs, NarrowSetsDrawTheGlyphsTheyHave) {
  const auto latin1 = NarrowGlyphs("ISO-8859-1");
  const auto latin9 = NarrowGlyphs("ISO-8859-15");
  EXPECT_EQ(latin1[0x82], '\xe9');  // e acute
  EXPECT_EQ(latin1[0xAB], '\xbd');  // one half
  EXPECT_EQ(latin9[0xAB], 0);       // the place of oe there
  EXPECT_EQ(latin1[0x15], '\xa7');  // the PC's section sign below 20h
  EXPECT_EQ(latin1[0xC4], 0);       // no lines
  EXPECT_EQ(latin1['A'], 0);        // ASCII is itself
  int drawn = 0;
  for (const char byte : latin1) drawn += byte != 0 ? 1 : 0;
  EXPECT_GT(drawn, 40);
  for (const char* codeset : {"UTF-8", "ANSI_X3.4-1968", "NO-SUCH-SET"}) {
    // An empty initialiser zeroes all 256 entries: a set that needs no table and a set that is
    // unknown both give a table that draws nothing.
    EXPECT_EQ(NarrowGlyphs(codeset), (std::array<char, 256>{})) << codeset;
  }
}

}  // namespace
}  // namespace kelvor
