// What a line entry leaves on the screen after edits that shift, shorten and
// regrow it across rows: every cell of the entry as the text has it, blanks
// where a longer entry stood, nothing stale.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/line_editor.h"
#include "platform/terminal/memory_terminal.h"

namespace kelvor {
namespace {

// The cells of rows `first` to `last` of page 0, one string.
std::string EntryScreenRows(const Console& console, int first, int last) {
  std::string cells;
  for (int row = first; row <= last; ++row) cells += console.GetVideo().RowText(0, row - 1);
  return cells;
}

std::string EntryPadded(std::string text, std::size_t size) {
  text.resize(size, ' ');
  return text;
}

TEST(LineEntryScreen, RandomEditsLeaveExactlyTheEntry) {
  const std::vector<KeyEvent> pool = {{0, 0, 'a'},
                                      {0, 0, 'b'},
                                      {0, 0, ' '},
                                      {0, 0, 'c'},
                                      {0, 0, 'd'},
                                      ExtendedKey(scan::kLeft),
                                      ControlKey(8),
                                      ExtendedKey(scan::kDelete),
                                      ExtendedKey(scan::kHome),
                                      ExtendedKey(scan::kEnd),
                                      ExtendedKey(scan::kInsert),
                                      ExtendedKey(scan::kCtrlLeft),
                                      ControlKey(9),
                                      ExtendedKey(scan::kCtrlEnd)};
  std::mt19937 random(281);
  for (int run = 0; run < 60; ++run) {
    MemoryTerminal terminal;
    Console console(terminal);
    terminal.SetKeysPerWait(static_cast<int>(1 + random() % 40));
    std::vector<KeyEvent> keys;
    const int count = 50 + static_cast<int>(random() % 700);
    for (int i = 0; i < count; ++i) {
      // Now and then the whole entry goes, so that it regrows over blanks.
      keys.push_back(random() % 97 == 0 ? ControlKey(27) : pool[random() % pool.size()]);
    }
    LineEditor model;  // what the entry holds at its Enter
    for (const KeyEvent& key : keys) {
      terminal.Press(key);
      model.Apply(key);
    }
    terminal.Type("\r");
    console.PromptText("");
    const std::string shown = EntryScreenRows(console, 1, 4);
    EXPECT_EQ(shown, EntryPadded("? " + model.Text(), shown.size())) << "run " << run;
  }
}

TEST(LineEntryScreen, EditsAcrossRowsShowTheTextAndBlankTheRest) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    std::string shown;  // rows 22 to 24 after the entry
  };
  const auto typed = [](std::uint8_t c, int times) {
    return std::vector<KeyEvent>(static_cast<std::size_t>(times), KeyEvent{0, 0, c});
  };
  const auto join = [](std::initializer_list<std::vector<KeyEvent>> parts) {
    std::vector<KeyEvent> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
  };
  const auto key = [](KeyEvent k) { return std::vector<KeyEvent>{k}; };
  const Case cases[] = {
      {"insert shifts over the row end",
       join({typed('b', 100), key(ExtendedKey(scan::kHome)), key(ExtendedKey(scan::kInsert)),
             typed('X', 1)}),
       "? X" + std::string(100, 'b')},
      {"delete pulls back and blanks the last cell",
       join({typed('a', 1), typed('b', 150), key(ExtendedKey(scan::kHome)),
             key(ExtendedKey(scan::kDelete))}),
       "? " + std::string(150, 'b')},
      {"esc then a short entry", join({typed('z', 200), key(ControlKey(27)), typed('y', 3)}),
       "? yyy"},
      {"ctrl+end from the second row",
       join({typed('q', 170), key(ExtendedKey(scan::kHome)), typed('r', 90),
             key(ExtendedKey(scan::kCtrlEnd))}),
       "? " + std::string(90, 'r')},
  };
  for (const Case& c : cases) {
    MemoryTerminal terminal;
    Console console(terminal);
    console.MoveCursor(23, 1);  // a long entry scrolls the window by one
    for (const KeyEvent& k : c.keys) terminal.Press(k);
    terminal.Type("\r");
    console.PromptText("");
    EXPECT_EQ(EntryScreenRows(console, 22, 24), EntryPadded(c.shown, 240)) << c.name;
  }
}

}  // namespace
}  // namespace kelvor
