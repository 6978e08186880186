#include "platform/terminal/terminfo_keys.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

namespace kelvor {
namespace {

const KeyEvent kDescriptionUp{72, 0x80, 0};
const KeyEvent kDescriptionShiftF3{86, 3, 0};

// The description's keys come first: in xterm and tmux, Shift+F3 sends what
// also reads as a cursor position answer.
TEST(TerminfoKeys, TheDescriptionsKeysComeFirstThenTheTables) {
  for (const char* type : {"xterm-256color", "tmux-256color"}) {
    int error = 0;
    ASSERT_EQ(setupterm(type, STDOUT_FILENO, &error), OK) << type;
    const KeySequences sequences = LearnKeySequences();
    del_curterm(cur_term);  // each description read is given back
    ASSERT_TRUE(sequences.contains("\x1b[1;2R")) << type;
    EXPECT_EQ(sequences.at("\x1b[1;2R"), kDescriptionShiftF3) << type;
    EXPECT_EQ(sequences.at("\x1bOA"), kDescriptionUp) << type;  // kcuu1
    EXPECT_EQ(sequences.at("\x1b[A"), kDescriptionUp) << type;  // the tables' other form
    for (const auto& [sequence, key] : sequences) {
      EXPECT_GE(sequence.size(), 2u) << type;
      EXPECT_EQ(sequence.front(), '\x1b') << type;  // Backspace's 7Fh is a character
    }
  }
}

}  // namespace
}  // namespace kelvor
