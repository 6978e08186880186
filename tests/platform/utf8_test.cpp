// UTF-8 decoding of host names and arguments, and the bytes of a character.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace kelvor {
namespace {

struct DecodeCase {
  std::string name;
  std::string bytes;
  char32_t character;  // when valid
  std::size_t length;  // 0: no well-formed character at the start
};

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, TakesWellFormedCharactersOnly) {
  // Starts at a value no case expects, so a decoder that leaves the length alone fails, also where
  // 0 is right.
  std::size_t length = 99;
  const char32_t character = DecodeUtf8(GetParam().bytes, 0, length);
  EXPECT_EQ(length, GetParam().length);
  if (GetParam().length != 0) {
    EXPECT_EQ(character, GetParam().character);
  }
}

// C3 A9 is 3 * 64 + 41 = 233, or E9h. The first two cases have a further byte behind the
// character, which must not count. The overlong forms would all give 2Fh, a slash that has a
// one-byte form; ED A0 80 would give the surrogate D800h, and F4 90 80 80 would give 110000h, one
// past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    ::testing::Values(DecodeCase{"ascii", "A\xC3", U'A', 1},
                      DecodeCase{"two bytes", "\xC3\xA9x", U'\u00E9', 2},
                      DecodeCase{"three bytes", "\xE2\x95\x94", U'\u2554', 3},
                      DecodeCase{"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
                      DecodeCase{"stray continuation", "\x80", 0, 0},
                      DecodeCase{"overlong two", "\xC0\xAF", 0, 0},
                      DecodeCase{"overlong three", "\xE0\x80\xAF", 0, 0},
                      DecodeCase{"overlong four", "\xF0\x80\x80\xAF", 0, 0},
                      DecodeCase{"surrogate", "\xED\xA0\x80", 0, 0},
                      DecodeCase{"past the last code point", "\xF4\x90\x80\x80", 0, 0},
                      DecodeCase{"lead past F4", "\xF5\x80\x80\x80", 0, 0},
                      DecodeCase{"cut short", "\xE2\x95", 0, 0},
                      DecodeCase{"broken by ascii", "\xE2x\x94", 0, 0}),
    LabelledCaseName());

TEST(Utf8Encoding, EveryLengthDecodesBackToItsCharacter) {
  // These lie at the borders where the length changes: 7Fh takes one byte and 80h two, 7FFh two
  // and 800h three, 10000h four.
  for (const char32_t character : {U'\u0041', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFD',
                                   U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    AppendUtf8(bytes, character);
    std::size_t length = 0;
    EXPECT_EQ(DecodeUtf8(bytes, 0, length), character);
    // The decoder must use up exactly the bytes that were appended.
    EXPECT_EQ(length, bytes.size());
  }
}

}  // namespace
}  // namespace kelvor
