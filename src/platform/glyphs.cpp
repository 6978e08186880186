#include "platform/glyphs.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace kelvor {
namespace {

// clang-format off
constexpr std::array<char32_t, 32> kLowGlyphs = {
  U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
  U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
  U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
  U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
static_assert(kLowGlyphs.size() == 32);

// Each row holds sixteen codes, the first named above it. Code B3h is index 51, the fourth in row
// B0: U+2502.
constexpr std::array<char32_t, 128> kHighGlyphs = {
  // 80
  U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
  U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
  // 90
  U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
  U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
  // A0
  U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
  U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
  // B0
  U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
  U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
  // C0
  U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
  U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
  // D0
  U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
  U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
  // E0
  U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
  U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
  // F0
  U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
  U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
static_assert(kHighGlyphs.size() == 128);

// One stand-in per code, 0-31 then 128-255; 32-126 are themselves.
constexpr std::string_view kLowStandIns = " oo****.#o#mfdd*><|!PS_|^v><L-^v";
// The pieces join into one text of 128, sixteen to a row, in step with kHighGlyphs: index 51 is
// '|' here and 'x' in kAlternateCharacters.
constexpr std::string_view kHighStandIns =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><||/~o..vn2# ";
// The alternate character set letter per code 128-255; a blank for none.
constexpr std::string_view kAlternateCharacters =
    "                "
    "            }   "
    "                "
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl00000"
    "   {            "
    " gzy    f~~     ";
// A character too few or too many in a literal would shift the codes after it; these checks stop
// the build instead.
static_assert(kLowStandIns.size() == 32);
static_assert(kAlternateCharacters.size() == 128);
static_assert(kHighStandIns.size() == 128);
// clang-format on

}  // namespace

char32_t GlyphForCode(std::uint8_t code) {
  if (code < 32) return kLowGlyphs[code];
  // Code 127 is in neither table and must be caught before the last line, where 127 - 128 would
  // index outside the array.
  if (code == 127) return U'\u2302';
  if (code < 127) return code;
  return kHighGlyphs[code - 128];
}

char AsciiStandInForCode(std::uint8_t code) {
  if (code < 32) return kLowStandIns[code];
  if (code == 127) return '^';
  if (code < 127) return static_cast<char>(code);
  return kHighStandIns[code - 128];
}

char AlternateCharacterFor(std::uint8_t code) {
  if (code < 128) return 0;
  const char letter = kAlternateCharacters[code - 128];
  // 0 tells the caller that the set has no letter for this code. C4h, for one, gives 'q', the
  // horizontal line.
  return letter == ' ' ? 0 : letter;
}

// Only codes 128-255 are searched, so ASCII and the glyphs of codes below 32 give nothing. U+00E9
// stands at index 2 and gives 130.
std::optional<std::uint8_t> UpperCodeForGlyph(char32_t character) {
  const auto found = std::find(kHighGlyphs.begin(), kHighGlyphs.end(), character);
  if (found == kHighGlyphs.end()) return std::nullopt;
  return static_cast<std::uint8_t>(128 + (found - kHighGlyphs.begin()));
}

std::array<char, 256> NarrowGlyphs(std::string_view codeset) {
  std::array<char, 256> bytes{};
  const std::string name(codeset);
  // Neither set can yield a result: UTF-8 spends several bytes on these glyphs and ASCII has no
  // byte from A0h up. An entry of 0 means that the code has no single byte.
  if (name == "UTF-8" || name == "ANSI_X3.4-1968") return bytes;
  const iconv_t convert = iconv_open(name.c_str(), "UTF-32LE");
  if (convert == reinterpret_cast<iconv_t>(-1)) return bytes;
  for (int code = 1; code < 256; ++code) {
    // 127 is not skipped, because its glyph is U+2302 and not an ASCII character.
    if (code >= 0x20 && code < 0x7F) continue;  // ASCII: itself
    const char32_t glyph = GlyphForCode(static_cast<std::uint8_t>(code));
    // Laid out lowest byte first by hand, to match "UTF-32LE" whatever the machine's own byte
    // order: U+2502 becomes 02 25 00 00.
    std::array<char, 4> in = {static_cast<char>(glyph & 0xFF), static_cast<char>(glyph >> 8 & 0xFF),
                              static_cast<char>(glyph >> 16 & 0xFF), 0};
    std::array<char, 8> out{};
    char* in_at = in.data();
    char* out_at = out.data();
    std::size_t in_left = in.size();
    std::size_t out_left = out.size();
    // Puts the converter back into its initial state, so that a glyph that failed or shifted the
    // set does not affect the next.
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    const std::size_t result = iconv(convert, &in_at, &in_left, &out_at, &out_left);
    // One byte, and not a control character of the set.
    const auto byte = static_cast<unsigned char>(out[0]);
    // A result of 0 rules out errors and inexact conversions, and seven bytes left of eight means
    // one was written. In ISO-8859-1 code 130 gives E9h and is kept, while U+2502 cannot be
    // converted and its entry stays 0.
    if (result == 0 && out_left == out.size() - 1 && byte >= 0xA0) {
      bytes[static_cast<std::size_t>(code)] = out[0];
    }
  }
  iconv_close(convert);
  return bytes;
}

}  // namespace kelvor
