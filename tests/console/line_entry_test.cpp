// Prompted line entry: the editing keys and how answers are read.
#include <gtest/gtest.h>

#include "console/answer_parsing.h"
#include "console/console.h"
#include "console/error.h"
#include "platform/terminal/memory_terminal.h"
#include "support/typed_glyphs.h"

namespace kelvor {
namespace {

TEST(TextAnswer, IsReadOutOfTheLine) {
  struct Case {
    const char* line;
    // No value means the line is refused, which makes a prompt ask again.
    std::optional<std::string> answer;
  };
  // Outside quotes a comma refuses the line; inside them it is text. After the closing quote only
  // blanks may follow, and a quote left open runs to the end. Tabs are dropped at the front but
  // kept at the end, where only spaces go.
  const Case cases[] = {
      {"  two words  ", "two words"},
      {"\"a, b\"", "a, b"},
      {"  \"quoted\"   ", "quoted"},
      {"\"open to the end", "open to the end"},
      {"", ""},
      {"\t\nlead", "lead"},
      {"a,b", std::nullopt},
      {"\"one\" two", std::nullopt},
      {"trailing\t", "trailing\t"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTextAnswer(c.line), c.answer) << c.line;
}

TEST(IntegerAnswer, IsReadOutOfTheLine) {
  using V = IntegerAnswer::Verdict;
  struct Case {
    std::string line;
    V verdict;
    // Stays 0 unless the verdict is Accepted, so the verdict has to be looked at before the value.
    short value;
  };
  // Blanks are dropped even between digits, and an empty line is 0. Halves go to the even
  // neighbour: 2.5 gives 2 and .5 gives 0, while 3.7 gives 4. &H1F is 16 + 15 = 31 and &O17 is 8 +
  // 7 = 15. The range is that of a 16-bit integer, so -32768 fits and 32768 overflows.
  const Case cases[] = {
      {" 42 ", V::Accepted, 42},
      {"", V::Accepted, 0},
      {"1 2", V::Accepted, 12},
      {"&H1F", V::Accepted, 31},
      {"&O17", V::Accepted, 15},
      {"3.7", V::Accepted, 4},
      {"-5", V::Accepted, -5},
      {"2.5", V::Accepted, 2},
      {"1E2", V::Accepted, 100},
      {"abc", V::Refused, 0},
      {"12abc", V::Refused, 0},
      {"1,2", V::Refused, 0},
      {"32768", V::Overflow, 0},
      {"0E99999", V::Accepted, 0},
      {"1E99999", V::Overflow, 0},
      {"-32768", V::Accepted, -32768},
      {"99999999999", V::Overflow, 0},
      // Past what a double holds: too large, and too small to be more than 0.
      {"1" + std::string(400, '0'), V::Overflow, 0},
      {"0." + std::string(400, '0') + "1", V::Accepted, 0},
      {".5", V::Accepted, 0},
      {"3.", V::Accepted, 3},
  };
  for (const Case& c : cases) {
    const IntegerAnswer answer = ParseIntegerAnswer(c.line);
    EXPECT_EQ(answer.verdict, c.verdict) << c.line;
    EXPECT_EQ(answer.value, c.value) << c.line;
  }
}

class LineEntry : public ::testing::Test {
 protected:
  // Declared before the console, which is built on it: members are constructed in this order and
  // destroyed in reverse, so the terminal outlives the console.
  MemoryTerminal terminal;
  Console console{terminal};

  // Rows are counted from 1 here, as MoveCursor counts them, but from 0 in RowText.
  std::string Row(int row) const { return console.GetVideo().RowText(0, row - 1); }
  static std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

TEST_F(LineEntry, EditingKeys) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    std::string answer;
  };
  const auto text = [](std::string_view typed) {
    std::vector<KeyEvent> keys;
    // Each byte must have a key of its own, since the result is dereferenced unchecked; control
    // bytes such as \x0B go through here too.
    for (char c : typed) keys.push_back(*KeyForCharacter(static_cast<std::uint8_t>(c)));
    return keys;
  };
  const auto join = [](std::initializer_list<std::vector<KeyEvent>> parts) {
    std::vector<KeyEvent> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
  };
  const auto key = [](std::uint8_t scan_code) {
    return std::vector<KeyEvent>{ExtendedKey(scan_code)};
  };
  // All cases share one console, so they also show that insert mode ends with its entry: "word
  // left" comes after two inserting cases and still overtypes, giving "one Two" and not "one
  // Ttwo".
  const Case cases[] = {
      {"overtype", join({text("abc"), key(scan::kLeft), key(scan::kLeft), text("X")}), "aXc"},
      {"insert", join({text("abc"), key(scan::kHome), key(scan::kInsert), text("X")}), "Xabc"},
      {"ctrl-r insert", join({text("bc"), text("\x0B"), text("\x12"), text("a")}), "abc"},
      {"backspace", join({text("abc\b")}), "ab"},
      {"delete", join({text("abc"), key(scan::kHome), key(scan::kDelete)}), "bc"},
      {"ctrl-end", join({text("abcdef"), key(scan::kHome), key(scan::kRight), key(scan::kCtrlEnd)}),
       "a"},
      {"ctrl-e", join({text("abcdef"), key(scan::kLeft), text("\x05")}), "abcde"},
      {"esc", join({text("abc\x1bxy")}), "xy"},
      {"ctrl-u", join({text("abc\x15z")}), "z"},
      {"end", join({text("ab"), key(scan::kHome), key(scan::kEnd), text("c")}), "abc"},
      {"ctrl-n", join({text("ab"), key(scan::kHome), text("\x0E"), text("c")}), "abc"},
      {"word left", join({text("one two"), key(scan::kCtrlLeft), text("T")}), "one Two"},
      {"word right", join({text("one two"), key(scan::kHome), key(scan::kCtrlRight), text("T")}),
       "one Two"},
      {"tab", join({text("ab\tc")}), "ab      c"},
      {"enter mid-line", join({text("abc"), key(scan::kHome)}), "abc"},
      {"up beeps", join({text("a"), key(scan::kUp), text("b")}), "ab"},
  };
  for (const Case& c : cases) {
    for (const KeyEvent& k : c.keys) terminal.Press(k);
    terminal.Type("\r");
    EXPECT_EQ(console.PromptText(""), c.answer) << c.name;
  }
}

TEST_F(LineEntry, PromptShowsQuestionMarkAndEndsTheLine) {
  console.MoveCursor(4, 1);
  terminal.Type("D:\\PCB\\CNAMES\r");
  EXPECT_EQ(console.PromptText("Path"), "D:\\PCB\\CNAMES");
  EXPECT_EQ(Trimmed(Row(4)), "Path? D:\\PCB\\CNAMES");
  EXPECT_EQ(console.CursorRow(), 5);
  EXPECT_EQ(console.CursorColumn(), 1);
}

// The row the line end after the entry leaves the cursor on, when the
// prompt's "? " ends in column 80 (78 characters of prompt) or earlier.
TEST_F(LineEntry, LineEndAfterTheEntryGoesOneRowDown) {
  struct Case {
    const char* name;
    int prompt_length;
    int start_row;  // the window is rows 6 to 12
    std::string typed;
    int row_after;
  };
  // 78 characters and "? " fill columns 1 to 80. An empty answer then moves down one row only, to
  // 7, while "abc" is written on row 7 and ends on 8. A prompt of 8, "? " and 70 characters fill
  // row 6 exactly and also end on 7. On row 12 the window scrolls instead and the cursor stays.
  const Case cases[] = {
      {"empty after a prompt to column 80", 78, 6, "", 7},
      {"empty after a prompt to column 80 on the last row", 78, 12, "", 12},
      {"answer after a prompt to column 80", 78, 6, "abc", 8},
      {"empty after a shorter prompt", 77, 6, "", 7},
      {"answer filling the row", 8, 6, std::string(70, 'a'), 7},
  };
  for (const Case& c : cases) {
    console.SetTextWindow(6, 12);
    // The console is shared by the cases, so the window is emptied to keep an earlier prompt from
    // passing for this one.
    console.ClearWindow();
    console.MoveCursor(c.start_row, 1);
    terminal.Type(c.typed + "\r");
    const std::string prompt(static_cast<std::size_t>(c.prompt_length), 'p');
    console.PromptText(prompt);
    EXPECT_EQ(console.CursorRow(), c.row_after) << c.name;
    EXPECT_EQ(console.CursorColumn(), 1) << c.name;
    // The prompt is still on the screen, whole (a scroll moves it up one).
    const int prompt_row = c.start_row == 12 ? 11 : c.start_row;
    EXPECT_EQ(Row(prompt_row).substr(0, prompt.size() + 2), prompt + "? ") << c.name;
  }
}

TEST_F(LineEntry, RefusedAnswerIsAskedAgain) {
  console.MoveCursor(1, 1);
  // Both lines are typed ahead: the comma refuses the first, and the second waits for the repeated
  // prompt.
  terminal.Type("a,b\rok\r");
  EXPECT_EQ(console.PromptText(""), "ok");
  EXPECT_EQ(Trimmed(Row(1)), "? a,b");
  EXPECT_EQ(Trimmed(Row(2)), "");
  EXPECT_EQ(Trimmed(Row(3)), "Redo from start");
  EXPECT_EQ(Trimmed(Row(4)), "? ok");
}

TEST_F(LineEntry, OverflowThenRedo) {
  console.MoveCursor(1, 1);
  // 32768 is one more than the integer holds, so Overflow is shown before the usual request to
  // start again, and the prompt text is repeated.
  terminal.Type("32768\r7\r");
  EXPECT_EQ(console.PromptInteger("N"), 7);
  EXPECT_EQ(Trimmed(Row(1)), "N? 32768");
  EXPECT_EQ(Trimmed(Row(2)), "");
  EXPECT_EQ(Trimmed(Row(3)), "Overflow");
  EXPECT_EQ(Trimmed(Row(4)), "Redo from start");
  EXPECT_EQ(Trimmed(Row(5)), "N? 7");
}

TEST_F(LineEntry, At255CharactersFurtherKeysBeep) {
  terminal.Type(std::string(260, 'q') + "\r");
  const std::string answer = console.PromptText("");
  EXPECT_EQ(answer.size(), 255u);
  // 260 keys less the 255 accepted leave 5 bells; the Enter after them still ends the entry.
  EXPECT_EQ(terminal.Bells(), 5);
}

TEST_F(LineEntry, LongEntryWrapsAndScrollsTheWindow) {
  console.SetTextWindow(6, 8);
  console.MoveCursor(8, 1);
  terminal.Type(std::string(100, 'w') + "\r");
  EXPECT_EQ(console.PromptText("").size(), 100u);
  // "? " and 78 characters fill row 8, and the other 22 wrap, which scrolls the window by one. The
  // line end scrolls it again, so the entry finishes on rows 6 and 7 with the cursor on 8.
  EXPECT_EQ(Trimmed(Row(6)), "? " + std::string(78, 'w'));
  EXPECT_EQ(Trimmed(Row(7)), std::string(22, 'w'));
  EXPECT_EQ(console.CursorRow(), 8);
}

TEST_F(LineEntry, EntryScrolledOutOfASmallWindowLeavesTheRowsAboveIt) {
  console.MoveCursor(9, 1);
  console.PrintText("above", LineEnd::No);
  // The window is a single row, so the wrap pushes the start of the entry out at the top. Drawing
  // it must not spill onto row 9, outside the window.
  console.SetTextWindow(10, 10);
  terminal.Type(std::string(100, 'w') + "\r");
  EXPECT_EQ(console.PromptText("").size(), 100u);
  EXPECT_EQ(Trimmed(Row(9)), "above");
}

TEST_F(LineEntry, CodePage437BytesAreKept) {
  terminal.Type(TypedGlyphs("\x81\xE1\xFE") + "\r");
  EXPECT_EQ(console.PromptText(""), "\x81\xE1\xFE");
}

TEST_F(LineEntry, CursorIsShownOnlyDuringTheEntryWithTheModeShape) {
  // With one key per wait a picture is shown after each key, so the one with the cursor in insert
  // mode reaches the terminal before Enter is read.
  terminal.SetKeysPerWait(1);
  terminal.Type("a");
  terminal.PressExtended(scan::kInsert);
  terminal.Type("b\r");
  EXPECT_FALSE(console.GetVideo().cursor_visible);
  console.PromptText("");
  EXPECT_FALSE(console.GetVideo().cursor_visible);
  // The last picture shown before Enter had the block cursor of insert mode.
  EXPECT_TRUE(terminal.Shown().cursor_visible);
  EXPECT_EQ(terminal.Shown().cursor_shape, CursorShape::Block);
}

TEST_F(LineEntry, CtrlCEndsTheEntryWithTheBreak) {
  console.MoveCursor(1, 1);
  terminal.SetKeysPerWait(1);  // typed by a person: each key is drawn before the next
  terminal.Type("abc\x03");
  EXPECT_THROW(console.PromptText(""), BreakRequested);
  // "? " takes columns 1 and 2 and "abc" 3 to 5, which leaves the cursor on 6.
  EXPECT_EQ(console.CursorColumn(), 6);  // "*Break*" goes after the entry
}

}  // namespace
}  // namespace kelvor
