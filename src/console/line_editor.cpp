#include "console/line_editor.h"

#include <algorithm>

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

EditKey ClassifyScanCode(std::uint8_t scan_code) {
  switch (scan_code) {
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
}

EditKey Classify(const KeyEvent& key) {
  switch (key.character) {
    case 0:
      return ClassifyScanCode(key.scan_code);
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

// The cells from `from` on that held or now hold the entry.
EditResult ChangedFrom(std::size_t from, std::size_t old_size, std::size_t new_size) {
  EditResult result;
  result.changed_from = from;
  result.changed_to = std::max(old_size, new_size);
  return result;
}

}  // namespace

EditResult LineEditor::Apply(const KeyEvent& key) {
  const std::size_t old_size = text_.size();
  const std::size_t old_position = position_;
  switch (Classify(key)) {
    case EditKey::Character: {
      EditResult result;
      if (!Type(static_cast<char>(key.character))) {
        result.refused = true;
        return result;
      }
      // Overtyping changes one cell; an insertion moves the rest along.
      if (!insert_mode_ && text_.size() == old_size) {
        result.changed_from = old_position;
        result.changed_to = position_;
        return result;
      }
      return ChangedFrom(old_position, old_size, text_.size());
    }
    case EditKey::Left:
      if (position_ > 0) --position_;
      return {};
    case EditKey::Right:
      if (position_ < text_.size()) ++position_;
      return {};
    case EditKey::WordLeft:
      position_ = WordLeft(text_, position_);
      return {};
    case EditKey::WordRight:
      position_ = WordRight(text_, position_);
      return {};
    case EditKey::Home:
      position_ = 0;
      return {};
    case EditKey::End:
      position_ = text_.size();
      return {};
    case EditKey::Backspace:
      if (position_ == 0) return {};
      text_.erase(--position_, 1);
      return ChangedFrom(position_, old_size, text_.size());
    case EditKey::Delete:
      if (position_ < text_.size()) text_.erase(position_, 1);
      return ChangedFrom(position_, old_size, text_.size());
    case EditKey::DeleteToEnd:
      text_.erase(position_);
      return ChangedFrom(position_, old_size, text_.size());
    case EditKey::DeleteAll:
      text_.clear();
      position_ = 0;
      return ChangedFrom(0, old_size, 0);
    case EditKey::ToggleInsert:
      insert_mode_ = !insert_mode_;
      return {};
    case EditKey::Tab: {
      EditResult result = ChangedFrom(old_position, old_size, old_size);
      TypeTab(result);
      result.changed_to = std::max(result.changed_to, text_.size());
      return result;
    }
    case EditKey::Enter: {
      // The entry cursor goes behind the entry, as if it had been printed.
      position_ = text_.size();
      EditResult result;
      result.entered = true;
      return result;
    }
    case EditKey::Refused:
      break;
  }
  EditResult result;
  result.refused = true;
  return result;
}

bool LineEditor::Type(char c) {
  if (position_ < text_.size() && !insert_mode_) {
    text_[position_++] = c;
    return true;
  }
  if (text_.size() >= kMaxEntryLength) return false;
  text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(position_++), c);
  return true;
}

void LineEditor::TypeTab(EditResult& result) {
  for (;;) {
    if (!Type(' ')) {
      result.refused = true;
      return;
    }
    if (position_ % 8 == 0) return;
  }
}

}  // namespace kelvor
