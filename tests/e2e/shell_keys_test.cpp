// Terminal keys reach the program as the PC keys they stand for, in the
// forms the common terminals send them, and on the common terminal types.
#include <tuple>

#include "e2e/shell_fixture.h"

namespace kelvor::e2e {
namespace {

// Types raw key bytes into the program under a chosen TERM and reads the effect off the emulated
// screen. One suite crosses fifteen key cases with four terminal types and judges a key by where a
// final X lands in the entry "abc def"; the other only walks from title to menu to exit on eight
// types. TERM goes into the options before Start, as the session is built from them. Each step
// waits for its screen before typing on, so a key meets the screen it is meant for.
struct KeyCase {
  const char* name;
  const char* keys;      // typed after "abc def" in the editor's first question
  const char* expected;  // the answer then, after an X typed last
};

// Each terminal description knows a different set of these sequences; the
// rest are taught to curses at start-up.
class LineEntryKeyTest : public ShellTest,
                         public ::testing::WithParamInterface<std::tuple<KeyCase, const char*>> {
 protected:
  const KeyCase& Case() const { return std::get<0>(GetParam()); }
};

// The entry starts in overwrite mode with the cursor after the f, so X replaces the character the
// key moved to: Ctrl+Left lands on the d and gives "abc Xef". Ins makes X push the text along
// instead, hence "Xabc def" where plain Home gives "Xbc def".
TEST_P(LineEntryKeyTest, EditsTheEntryAsThePcKeyWould) {
  RunOptions options = Options();
  options.env["TERM"] = std::get<1>(GetParam());
  PtySession& session = Start(options);
  ASSERT_TRUE(session.WaitForTextAt(13, 18, kTitleLine)) << session.ScreenDump();
  session.Type("x");
  ASSERT_TRUE(session.WaitForTextAt(13, 29, "Exit to Dos")) << session.ScreenDump();
  session.Type("1");
  ASSERT_TRUE(session.WaitForText("continue? ")) << session.ScreenDump();
  session.Type("abc def");
  session.Type(Case().keys);
  session.Type("X");
  // The three blanks prove that nothing of the old entry is left behind: Ctrl+End at Home must
  // leave "X" alone, and "Xbc def" would not match.
  const std::string expected = std::string("continue? ") + Case().expected + "   ";
  EXPECT_TRUE(session.WaitFor([&] {
    return session.RowText(6).find(expected) != std::string::npos;
  })) << session.ScreenDump();
  session.Type("\x1b");  // empties the entry
  // N declines the question and brings the menu back, where 4 can end the program.
  session.Type("N\r");
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEntryKeyTest,
    ::testing::Combine(
        ::testing::Values(
            KeyCase{"HomeCsi", "\x1b[H", "Xbc def"}, KeyCase{"HomeSs3", "\x1bOH", "Xbc def"},
            KeyCase{"HomeVt220", "\x1b[1~", "Xbc def"}, KeyCase{"HomeRxvt", "\x1b[7~", "Xbc def"},
            KeyCase{"LeftCsi", "\x1b[D", "abc deX"}, KeyCase{"LeftSs3", "\x1bOD", "abc deX"},
            KeyCase{"RightAfterLeft", "\x1b[D\x1b[D\x1b[C", "abc deX"},
            KeyCase{"CtrlLeft", "\x1b[1;5D", "abc Xef"},
            KeyCase{"CtrlRight", "\x1b[H\x1b[1;5C", "abc Xef"},
            KeyCase{"EndAfterHome", "\x1b[H\x1b[F", "abc defX"},
            KeyCase{"Backspace", "\x7f", "abc deX"},
            KeyCase{"InsertThenHome", "\x1b[2~\x1b[H", "Xabc def"},
            KeyCase{"DeleteAtHome", "\x1b[H\x1b[3~", "Xc def"},
            KeyCase{"CtrlEndAtHome", "\x1b[H\x1b[1;5F", "X"},
            KeyCase{"UnknownSequence", "\x1b[1;9Q\x1b[57q", "abc defX"}),
        ::testing::Values("xterm-256color", "screen-256color", "tmux-256color", "linux")),
    [](const auto& param_info) {
      std::string name =
          std::string(std::get<0>(param_info.param).name) + "_" + std::get<1>(param_info.param);
      // GoogleTest refuses a dash in a parameter's name, so HomeCsi on xterm-256color becomes
      // HomeCsi_xterm_256color.
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name;
    });

class TerminalTypeTest : public ShellTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TerminalTypeTest, ShowsTheTitleAndTheMenuAndEnds) {
  RunOptions options = Options();
  options.env["TERM"] = GetParam();
  PtySession& session = Start(options);
  ASSERT_TRUE(session.WaitForTextAt(13, 18, kTitleLine)) << session.ScreenDump();
  session.Type("\x1b[A");
  ASSERT_TRUE(session.WaitForTextAt(13, 29, "Exit to Dos")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
  // The menu hides the cursor, so a visible one here shows that the end restored it on this
  // terminal type.
  EXPECT_TRUE(session.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Types, TerminalTypeTest,
                         ::testing::Values("xterm", "xterm-256color", "screen", "screen-256color",
                                           "tmux-256color", "linux", "vt100", "rxvt"),
                         [](const auto& param_info) {
                           std::string name = param_info.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kelvor::e2e
