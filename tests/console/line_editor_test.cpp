// The line editor alone: what each edit key does to the text, the entry
// cursor and the mode, and which cells an edit reports as changed.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kelvor {
namespace {

// A script of keys: plain characters as themselves, the keys without a
// character by name in braces ("{Left}").
std::vector<KeyEvent> EditorScriptKeys(const std::string& script) {
  struct Named {
    const char* name;
    KeyEvent key;
  };
  const Named named[] = {
      {"Left", ExtendedKey(scan::kLeft)},
      {"Right", ExtendedKey(scan::kRight)},
      {"CtrlLeft", ExtendedKey(scan::kCtrlLeft)},
      {"CtrlRight", ExtendedKey(scan::kCtrlRight)},
      {"Home", ExtendedKey(scan::kHome)},
      {"End", ExtendedKey(scan::kEnd)},
      {"Del", ExtendedKey(scan::kDelete)},
      {"CtrlEnd", ExtendedKey(scan::kCtrlEnd)},
      {"Ins", ExtendedKey(scan::kInsert)},
      {"Up", ExtendedKey(scan::kUp)},
      {"Bs", ControlKey(8)},
      {"Tab", ControlKey(9)},
      {"Esc", ControlKey(27)},
      {"CtrlU", ControlKey(21)},
      {"CtrlE", ControlKey(5)},
      {"CtrlK", ControlKey(11)},
      {"CtrlN", ControlKey(14)},
      {"CtrlR", ControlKey(18)},
      {"CtrlA", ControlKey(1)},
      {"Enter", ControlKey(13)},
  };
  std::vector<KeyEvent> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      keys.push_back(KeyEvent{0, 0, static_cast<std::uint8_t>(script[i])});
      continue;
    }
    // Each '{' needs a '}' after it, because the loop resumes from the position found here. In
    // "{Left}x" close is 5, and the next round reads the x at 6.
    const std::size_t close = script.find('}', i);
    const std::string name = script.substr(i + 1, close - i - 1);
    bool found = false;
    for (const Named& entry : named) {
      if (name == entry.name) {
        keys.push_back(entry.key);
        found = true;
      }
    }
    // An unknown name fails the test but adds no key, and parsing goes on. A fatal ASSERT_TRUE
    // would not compile here, because the function returns a value.
    EXPECT_TRUE(found) << name;
    i = close;
  }
  return keys;
}

TEST(LineEditor, EditKeysChangeTextCursorAndMode) {
  struct Case {
    const char* script;
    const char* text;
    std::size_t position;
    bool insert_mode;
    int refusals;
  };
  // A new editor overtypes, so "abc{Home}x" gives "xbc"; Ins or Ctrl+R switches to inserting. Tab
  // writes blanks up to the next stop: from 2 in "ab" it adds six to reach 8, and the c leaves the
  // cursor at 9. Enter moves the cursor to the end and keeps the text.
  const Case cases[] = {
      {"abc", "abc", 3, false, 0},
      {"abc{Home}x", "xbc", 1, false, 0},
      {"abc{CtrlK}{Ins}x", "xabc", 1, true, 0},
      {"abc{Left}{CtrlR}x", "abxc", 3, true, 0},
      {"abc{Left}{Left}{Bs}", "bc", 0, false, 0},
      {"{Bs}{Left}", "", 0, false, 0},
      {"abc{Home}{Del}", "bc", 0, false, 0},
      {"abc{End}{Del}", "abc", 3, false, 0},
      {"abcdef{Left}{Left}{Left}{CtrlEnd}", "abc", 3, false, 0},
      {"abcdef{Home}{Right}{CtrlE}", "a", 1, false, 0},
      {"abc{Esc}", "", 0, false, 0},
      {"abc{Left}{CtrlU}", "", 0, false, 0},
      {"one two{CtrlLeft}", "one two", 4, false, 0},
      {"one two{Home}{CtrlRight}", "one two", 4, false, 0},
      {"one  two{CtrlLeft}{CtrlLeft}", "one  two", 0, false, 0},
      {"abc{Home}{CtrlN}", "abc", 3, false, 0},
      {"ab{Tab}c", "ab      c", 9, false, 0},
      {"{Tab}", "        ", 8, false, 0},
      {"{Up}{CtrlA}", "", 0, false, 2},
      {"abc{Home}{Enter}", "abc", 3, false, 0},
  };
  for (const Case& c : cases) {
    LineEditor editor;
    int refusals = 0;
    for (const KeyEvent& key : EditorScriptKeys(c.script)) {
      // Having no effect is not a refusal: Backspace at the start and Delete at the end change
      // nothing and count 0, while Up and Ctrl+A count one each.
      if (editor.Apply(key).refused) ++refusals;
    }
    EXPECT_EQ(editor.Text(), c.text) << c.script;
    EXPECT_EQ(editor.Position(), c.position) << c.script;
    EXPECT_EQ(editor.InsertMode(), c.insert_mode) << c.script;
    EXPECT_EQ(refusals, c.refusals) << c.script;
  }
}

// The limit is on growth. In a full entry, overtyping at Home swaps one character for another and
// is accepted; an inserted character or a Tab would lengthen the text, so it is refused and the
// text stays.
TEST(LineEditor, RefusesTheCharacterPastTheLimitButOvertypesAtIt) {
  LineEditor editor;
  for (std::size_t i = 0; i < kMaxEntryLength; ++i) EXPECT_FALSE(editor.Apply({0, 0, 'a'}).refused);
  EXPECT_TRUE(editor.Apply({0, 0, 'b'}).refused);
  EXPECT_EQ(editor.Text(), std::string(kMaxEntryLength, 'a'));
  editor.Apply(ExtendedKey(scan::kHome));
  EXPECT_FALSE(editor.Apply({0, 0, 'b'}).refused);
  editor.Apply(ExtendedKey(scan::kInsert));
  EXPECT_TRUE(editor.Apply({0, 0, 'c'}).refused);
  EXPECT_TRUE(editor.Apply(ControlKey(9)).refused);  // Tab
  EXPECT_EQ(editor.Text(), "b" + std::string(kMaxEntryLength - 1, 'a'));
}

TEST(LineEditor, TabStopsWhereTheEntryIsFull) {
  LineEditor editor;
  // The three cells left free are too few for the Tab to reach its stop, so it fills them and
  // still reports a refusal. A refused edit can therefore have changed cells, and its range counts
  // all the same.
  for (std::size_t i = 0; i < kMaxEntryLength - 3; ++i) editor.Apply({0, 0, 'a'});
  const EditResult tab = editor.Apply(ControlKey(9));
  EXPECT_TRUE(tab.refused);
  EXPECT_EQ(editor.Text(), std::string(kMaxEntryLength - 3, 'a') + "   ");
  EXPECT_EQ(tab.changed_from, kMaxEntryLength - 3);
  EXPECT_EQ(tab.changed_to, kMaxEntryLength);
}

// The cell `index` as the entry shows it: a blank past the end.
char EditorCellAt(const std::string& text, std::size_t index) {
  // Makes a trailing blank equal to no character at all: going from "ab" to "ab " is no change at
  // index 2.
  return index < text.size() ? text[index] : ' ';
}

TEST(LineEditor, ReportsEveryCellThatChanged) {
  const std::vector<KeyEvent> pool = EditorScriptKeys(
      "ab {Left}{Right}{CtrlLeft}{CtrlRight}{Home}{End}{Del}{CtrlEnd}{Ins}{Bs}{Tab}{Esc}{Up}");
  // The fixed seed repeats the same edits each time, so the run and step in a failure message can
  // be found again.
  std::mt19937 random(27);
  for (int run = 0; run < 200; ++run) {
    LineEditor editor;
    for (int step = 0; step < 400; ++step) {
      const std::string before = editor.Text();
      const EditResult edit = editor.Apply(pool[random() % pool.size()]);
      const std::string& after = editor.Text();
      // The longer length takes in the cells an edit emptied: after Esc on "abc", three old
      // characters are compared with blanks.
      const std::size_t cells = std::max(before.size(), after.size());
      for (std::size_t index = 0; index < cells; ++index) {
        if (EditorCellAt(before, index) == EditorCellAt(after, index)) continue;
        // The reported range is half-open, from changed_from up to but not including changed_to. A
        // range wider than needed passes here; the next test holds the narrow ones.
        ASSERT_GE(index, edit.changed_from) << "run " << run << " step " << step;
        ASSERT_LT(index, edit.changed_to) << "run " << run << " step " << step;
      }
    }
  }
}

TEST(LineEditor, OvertypingAndMovingReportOnlyWhatTheyTouch) {
  LineEditor editor;
  for (const KeyEvent& key : EditorScriptKeys("abcdef{Home}{Right}")) editor.Apply(key);
  const EditResult overtype = editor.Apply({0, 0, 'x'});
  EXPECT_EQ(overtype.changed_from, 1u);
  EXPECT_EQ(overtype.changed_to, 2u);
  const EditResult typed_at_end = [&] {
    editor.Apply(ExtendedKey(scan::kEnd));
    return editor.Apply({0, 0, 'g'});
  }();
  EXPECT_EQ(typed_at_end.changed_from, 6u);
  EXPECT_EQ(typed_at_end.changed_to, 7u);
  const EditResult moved = editor.Apply(ExtendedKey(scan::kLeft));
  // A cursor movement reports an empty range; only the equality matters, not where the range lies.
  EXPECT_EQ(moved.changed_from, moved.changed_to);
}

}  // namespace
}  // namespace kelvor
