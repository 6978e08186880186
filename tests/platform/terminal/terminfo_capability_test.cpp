/*
 * Compares the program's kept expansions of terminfo capabilities with what terminfo itself gives
 * for the same parameters. Each value is asked for twice, so both a fresh and a kept answer are
 * compared.
 */
#include "platform/terminal/terminfo_capability.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <string>

#include "platform/terminal/term_description.h"

namespace kelvor {
namespace {

// The name must be a string capability of the current description, as tigetstr gives no usable
// string otherwise.
std::string Expanded(const char* name, int first, int second = 0) {
  return WithoutPadding(tiparm(tigetstr(name), first, second));
}

TEST(TerminfoCapability, EveryKeptExpansionIsTheOneTerminfoGives) {
  // Never deleted, so the destructor does not put the former description back.
  static TermDescription* xterm = new TermDescription("xterm-256color");
  ASSERT_TRUE(xterm->Loaded());
  const ParameterizedCapability cup("cup");
  const ParameterizedCapability setab("setab");
  const ParameterizedCapability rep("rep");
  // Twice: the second round comes from what the first kept.
  for (int round = 0; round < 2; ++round) {
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column)
        ASSERT_EQ(cup(row, column), Expanded("cup", row, column)) << row << ',' << column;
    }
    for (int colour = 0; colour < 16; ++colour) ASSERT_EQ(setab(colour), Expanded("setab", colour));
    // Two characters with the same count: an answer kept by count alone would be wrong for the
    // second.
    EXPECT_EQ(rep('-', 40), Expanded("rep", '-', 40));
    EXPECT_EQ(rep('=', 40), Expanded("rep", '=', 40));
  }
  // cup counts from 0 and the sequence from 1, so (2, 4) becomes 3;5.
  EXPECT_EQ(cup(2, 4), "\x1b[3;5H");

  const ParameterizedCapability none("no-such-capability");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none(1, 2), "");
}

}  // namespace
}  // namespace kelvor
