// The prompted line entry: the prompt, the editing keys, and asking again
// until the answer can be read.
#include "console/answer_parsing.h"
#include "console/console.h"
#include "console/error.h"
#include "console/line_editor.h"
#include "console/line_entry_view.h"

namespace kelvor {
namespace {

// While it lives, keys that reach the entry already reading (a paste) are
// kept whole, not cut at the 15 keys of type-ahead.
class LineEntryReading {
 public:
  explicit LineEntryReading(Keyboard& keyboard) : keyboard_(keyboard) {
    keyboard_.SetLineEntryReading(true);
  }
  ~LineEntryReading() { keyboard_.SetLineEntryReading(false); }
  LineEntryReading(const LineEntryReading&) = delete;
  LineEntryReading& operator=(const LineEntryReading&) = delete;

 private:
  Keyboard& keyboard_;
};

}  // namespace

std::string Console::EnterLine() {
  LineEditor editor;
  LineEntryView view(screen_);
  const LineEntryReading reading(keyboard_);
  view.Draw(editor);
  try {
    for (;;) {
      const EditResult edit = editor.Apply(WaitForKey());
      if (edit.refused) Beep();
      view.Draw(editor);
      if (edit.entered) {
        view.Close(editor);
        return editor.Text();
      }
    }
  } catch (const BreakRequested&) {
    // "*Break*" is printed after the entry.
    editor.MoveToEnd();
    view.Draw(editor);
    view.HideCursor();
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
    // An answer that cannot be read gives an empty optional, and the whole prompt is printed
    // again.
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
