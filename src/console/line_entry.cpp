// The prompted line entry: the prompt, the editing keys, and asking again
// until the answer can be read.
#include <algorithm>

#include "console/answer_parsing.h"
#include "console/console.h"
#include "console/error.h"

namespace kelvor {
namespace {

bool IsWordBlank(char c) {
  return c == ' ';
}

std::size_t WordLeft(const std::string& entry, std::size_t position) {
  while (position > 0 && IsWordBlank(entry[position - 1])) --position;
  while (position > 0 && !IsWordBlank(entry[position - 1])) --position;
  return position;
}

std::size_t WordRight(const std::string& entry, std::size_t position) {
  while (position < entry.size() && !IsWordBlank(entry[position])) ++position;
  while (position < entry.size() && IsWordBlank(entry[position])) ++position;
  return position;
}

enum class EditKey {
  Character,
  Left,
  Right,
  WordLeft,
  WordRight,
  Home,
  End,
  Backspace,
  Delete,
  DeleteToEnd,
  DeleteAll,
  ToggleInsert,
  Tab,
  Enter,
  Refused
};

EditKey Classify(const KeyEvent& key) {
  switch (key.character) {
    case 0:
      switch (key.scan_code) {
        case scan::kLeft:
          return EditKey::Left;
        case scan::kRight:
          return EditKey::Right;
        case scan::kCtrlLeft:
          return EditKey::WordLeft;
        case scan::kCtrlRight:
          return EditKey::WordRight;
        case scan::kHome:
          return EditKey::Home;
        case scan::kEnd:
          return EditKey::End;
        case scan::kDelete:
          return EditKey::Delete;
        case scan::kCtrlEnd:
          return EditKey::DeleteToEnd;
        case scan::kInsert:
          return EditKey::ToggleInsert;
        default:
          return EditKey::Refused;
      }
    case 5:
      return EditKey::DeleteToEnd;  // Ctrl+E
    case 8:
      return EditKey::Backspace;
    case 127:
      return EditKey::Backspace;  // Ctrl+Backspace
    case 9:
      return EditKey::Tab;
    case 11:
      return EditKey::Home;  // Ctrl+K
    case 13:
      return EditKey::Enter;
    case 14:
      return EditKey::End;  // Ctrl+N
    case 18:
      return EditKey::ToggleInsert;  // Ctrl+R
    case 21:
      return EditKey::DeleteAll;  // Ctrl+U
    case 27:
      return EditKey::DeleteAll;  // Esc
    default:
      return key.character >= 32 ? EditKey::Character : EditKey::Refused;
  }
}

}  // namespace

std::string Console::EnterLine() {
  // From the pending-wrap state the entry starts on the next row.
  const bool wrapped_before = screen_.PendingWrap();
  if (wrapped_before) screen_.LineFeed();
  int start_row = screen_.CursorRow();
  const int start_column = screen_.CursorColumn();
  std::string entry;
  std::size_t position = 0;
  std::size_t shown = 0;  // cells the entry took when last drawn
  bool insert_mode = false;

  // Screen row and column (from 1) of entry cell `index`, scrolling the
  // window while that cell would lie below it.
  const auto place = [&](std::size_t index) {
    const int offset = start_column - 1 + static_cast<int>(index);
    int row = start_row + offset / kScreenColumns;
    while (row > screen_.WindowBottom()) {
      screen_.ScrollWindow();
      --start_row;
      --row;
    }
    return std::pair{row, offset % kScreenColumns + 1};
  };
  const auto draw = [&] {
    const std::size_t cells = std::max(shown, entry.size());
    for (std::size_t index = 0; index < cells; ++index) {
      const auto [row, column] = place(index);
      if (row < screen_.WindowTop()) continue;  // scrolled out of the window
      const char c = index < entry.size() ? entry[index] : ' ';
      screen_.CellAt(row, column) = Cell{static_cast<std::uint8_t>(c), screen_.CurrentAttribute()};
    }
    shown = entry.size();
    const auto [row, column] = place(position);
    screen_.PlaceCursor(row, column);
    screen_.GetVideo().cursor_visible = true;
    screen_.GetVideo().cursor_shape = insert_mode ? CursorShape::Block : CursorShape::Underline;
  };
  const auto type = [&](char c) {
    if (position < entry.size() && !insert_mode) {
      entry[position++] = c;
      return true;
    }
    if (entry.size() >= kMaxEntryLength) {
      Beep();
      return false;
    }
    entry.insert(entry.begin() + static_cast<std::ptrdiff_t>(position++), c);
    return true;
  };

  // A paste into the entry is kept whole, not cut at the 15 keys of type-ahead.
  keyboard_.SetLineEntryReading(true);
  struct EntryDone {
    Keyboard& keyboard;
    ~EntryDone() { keyboard.SetLineEntryReading(false); }
  } entry_done{keyboard_};
  draw();
  try {
    for (;;) {
      const KeyEvent key = WaitForKey();
      switch (Classify(key)) {
        case EditKey::Character:
          type(static_cast<char>(key.character));
          break;
        case EditKey::Left:
          if (position > 0) --position;
          break;
        case EditKey::Right:
          if (position < entry.size()) ++position;
          break;
        case EditKey::WordLeft:
          position = WordLeft(entry, position);
          break;
        case EditKey::WordRight:
          position = WordRight(entry, position);
          break;
        case EditKey::Home:
          position = 0;
          break;
        case EditKey::End:
          position = entry.size();
          break;
        case EditKey::Backspace:
          if (position > 0) entry.erase(--position, 1);
          break;
        case EditKey::Delete:
          if (position < entry.size()) entry.erase(position, 1);
          break;
        case EditKey::DeleteToEnd:
          entry.erase(position);
          break;
        case EditKey::DeleteAll:
          entry.clear();
          position = 0;
          break;
        case EditKey::ToggleInsert:
          insert_mode = !insert_mode;
          break;
        case EditKey::Tab:
          while (type(' ') && position % 8 != 0) {
          }
          break;
        case EditKey::Enter: {
          // The cursor goes behind the entry, as if it had been printed.
          position = entry.size();
          draw();
          const int end_offset = start_column - 1 + static_cast<int>(entry.size());
          // An entry that ends in column 80, and an empty one after a
          // prompt that did, leave the pending-wrap state: the line end that
          // follows goes one row down, not two.
          if (!entry.empty() && end_offset % kScreenColumns == 0) {
            screen_.PlaceCursor(
                std::max(start_row + end_offset / kScreenColumns - 1, screen_.WindowTop()),
                kScreenColumns + 1);
          } else if (entry.empty() && wrapped_before) {
            screen_.PlaceCursor(std::max(start_row - 1, screen_.WindowTop()), kScreenColumns + 1);
          }
          screen_.GetVideo().cursor_visible = false;
          return entry;
        }
        case EditKey::Refused:
          Beep();
          break;
      }
      draw();
    }
  } catch (const BreakRequested&) {
    // "*Break*" is printed after the entry.
    position = entry.size();
    draw();
    screen_.GetVideo().cursor_visible = false;
    throw;
  }
}

std::string Console::AskLine(std::string_view prompt) {
  PrintText(prompt, LineEnd::No);
  PrintText("? ", LineEnd::No);
  std::string line = EnterLine();
  screen_.LineFeed();
  return line;
}

void Console::RedoFromStart() {
  screen_.LineFeed();
  PrintText("Redo from start", LineEnd::Yes);
}

std::string Console::PromptText(std::string_view prompt) {
  for (;;) {
    if (auto answer = ParseTextAnswer(AskLine(prompt))) return *answer;
    RedoFromStart();
  }
}

short Console::PromptInteger(std::string_view prompt) {
  using Verdict = IntegerAnswer::Verdict;
  for (;;) {
    const IntegerAnswer answer = ParseIntegerAnswer(AskLine(prompt));
    if (answer.verdict == Verdict::Accepted) return answer.value;
    if (answer.verdict == Verdict::Overflow) {
      screen_.LineFeed();
      PrintText("Overflow", LineEnd::No);
    }
    RedoFromStart();
  }
}

}  // namespace kelvor
