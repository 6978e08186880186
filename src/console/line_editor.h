// The line being entered at a prompt: its text, the entry cursor and the
// insert mode, changed one edit key at a time. Nothing here touches the
// screen: the line entry draws what an edit reports as changed.
#pragma once

#include <cstddef>
#include <string>

#include "platform/keyboard.h"

namespace kelvor {

inline constexpr std::size_t kMaxEntryLength = 255;

struct EditResult {
  bool entered = false;  // Enter: the line is done
  bool refused = false;  // the key, or part of it, had no use: the beep
  // Entry cells from `changed_from` up to `changed_to` (not included) may
  // show something else now, blanks past the end of a shortened entry
  // included. Empty when nothing but the entry cursor moved.
  std::size_t changed_from = 0;
  std::size_t changed_to = 0;
};

class LineEditor {
 public:
  EditResult Apply(const KeyEvent& key);

  const std::string& Text() const { return text_; }
  std::size_t Position() const { return position_; }
  bool InsertMode() const { return insert_mode_; }
  // The entry cursor behind the last character, as after printing the text.
  void MoveToEnd() { position_ = text_.size(); }

 private:
  // Overtypes or inserts one character; false (and nothing typed) when the
  // entry would grow past its limit.
  bool Type(char c);
  void TypeTab(EditResult& result);

  std::string text_;
  std::size_t position_ = 0;
  bool insert_mode_ = false;
};

}  // namespace kelvor
