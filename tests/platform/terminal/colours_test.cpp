#include "platform/terminal/colours.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace kelvor {
namespace {

TEST(TerminalColours, RedAndBlueSwapAndTheBrightHalfIsEightUp) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) {
    EXPECT_EQ(TerminalColourForDos(dos), expected[dos]) << "DOS colour " << dos;
  }
}

struct StyleCase {
  int attribute;
  int colours;
  CellStyle style;
};

TEST(TerminalColours, AttributesBecomeColoursBoldAndBlink) {
  const StyleCase cases[] = {
      {0x07, 16, {7, 0, false, false, false}},
      {0x0E, 16, {11, 0, false, false, false}},  // yellow
      {0x09, 16, {12, 0, false, false, false}},  // light blue
      {0x1F, 16, {15, 4, false, false, false}},  // white on blue
      {0x4F, 16, {15, 1, false, false, false}},  // white on red
      {0x8C, 16, {9, 0, false, true, false}},    // blinking light red
      // 8 colours: the bright half is bold.
      {0x0E, 8, {3, 0, true, false, false}},
      {0x17, 8, {7, 4, false, false, false}},
      {0x8F, 8, {7, 0, true, true, false}},
      // No colours: bold and reverse.
      {0x0F, 0, {7, 0, true, false, false}},
      {0x47, 0, {7, 0, false, false, true}},
      // Black on black shows nothing: a blank.
      {0x00, 16, {7, 0, false, false, false, true}},
      {0x08, 8, {7, 0, false, false, false, false, true}},  // dark grey: dim white
      {0x08, 16, {8, 0, false, false, false, false, false}},
      {0x00, 0, {7, 0, false, false, false, true}},
  };
  for (const StyleCase& c : cases) {
    EXPECT_EQ(StyleForAttribute(static_cast<std::uint8_t>(c.attribute), c.colours), c.style)
        << "attribute " << c.attribute << " with " << c.colours << " colours";
  }
}

TEST(TerminalColours, EveryAttributeLooksDifferentExceptBlackOnBlack) {
  for (const int colours : {16, 8}) {
    std::set<std::tuple<int, int, bool, bool, bool>> looks;
    for (int attribute = 0; attribute < 256; ++attribute) {
      const CellStyle style = StyleForAttribute(static_cast<std::uint8_t>(attribute), colours);
      EXPECT_EQ(style.hidden, (attribute & 0x7F) == 0) << attribute;
      if (!style.hidden)
        looks.insert({style.foreground, style.background, style.bold, style.blink, style.dim});
    }
    // Blinking or not, 16 foregrounds on 8 backgrounds, less black on black.
    EXPECT_EQ(static_cast<int>(looks.size()), 2 * (16 * 8 - 1)) << colours;
  }
}

}  // namespace
}  // namespace kelvor
