/*
 * Keeps the text screen as cells in memory and shows them on the terminal when Present is called,
 * which the waits do before they block. Printing goes character by character through PutCharacter
 * and shares one cursor, window and attribute. Waits take their keys through PumpKeys, which gives
 * a key to a trap or to the buffer and throws on a break, an ending signal or the end of input. A
 * matched trap is only marked there; its handler runs later, from CheckTraps.
 */
#include "console/console.h"

#include <algorithm>

#include "console/error.h"

namespace kelvor {
namespace {

// The report's address names the check that failed, not this helper.
void Require(bool condition, std::source_location where = std::source_location::current()) {
  if (!condition) RaiseError(error::kIllegalFunctionCall, where);
}

bool ValidPage(int page) {
  return page >= 0 && page < kVideoPages;
}

}  // namespace

// Registered by address for CheckNow, which is why the destructor must take it out again and the
// class cannot be copied.
Console::Console(Terminal& terminal) : terminal_(terminal), speaker_(terminal) {
  InstallInterruptionCheck(this);
}

Console::~Console() {
  RemoveInterruptionCheck(this);
}

// --- Screen -----------------------------------------------------------------

void Console::SetScreen(int mode, int active_page, int visible_page) {
  Require(mode == 0);
  if (active_page < 0 && visible_page < 0) return;  // already in text mode: nothing changes
  // An active page given alone is shown as well: SetScreen(0, 2) prints to and shows page 2. A
  // visible page given alone leaves printing where it was.
  if (active_page >= 0 && visible_page < 0) visible_page = active_page;
  if (active_page < 0) active_page = video_.active_page;
  Require(ValidPage(active_page) && ValidPage(visible_page));
  video_.active_page = active_page;
  video_.visible_page = visible_page;
}

void Console::CopyPage(int source, int target) {
  Require(ValidPage(source) && ValidPage(target) && source != target);
  video_.PageCells(target) = video_.PageCells(source);
}

void Console::SetTextWindow(int top, int bottom) {
  Require(top >= 1 && top <= bottom && bottom <= kScreenRows);
  window_top_ = top;
  window_bottom_ = bottom;
  // The cursor moves to the window's first row, but the cells stay as they are until ClearWindow.
  row_ = top;
  column_ = 1;
}

void Console::ClearWindow() {
  for (int row = window_top_; row <= window_bottom_; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      CellAt(row, column) = Cell{' ', attribute_};
    }
  }
  row_ = window_top_;
  column_ = 1;
}

void Console::SetColour(int foreground, int background) {
  Require(foreground >= 0 && foreground <= 31);
  Require(background >= -1 && background <= 15);
  // The attribute has three background bits, so 8 to 15 fold onto 0 to 7. Foregrounds from 16 up
  // set the top bit: SetColour(20, 1) gives 4 + 16 + 128 = 148.
  const int back = background < 0 ? (attribute_ >> 4) & 7 : background & 7;
  attribute_ =
      static_cast<std::uint8_t>((foreground & 15) + 16 * back + (foreground >= 16 ? 128 : 0));
}

void Console::MoveCursor(int row, int column) {
  // Row 25 can be reached while the window ends above it, which is how a note stands outside the
  // scrolling area.
  const bool row_allowed = (row >= window_top_ && row <= window_bottom_) ||
                           (row == kScreenRows && window_bottom_ < kScreenRows);
  Require(row_allowed && column >= 1 && column <= kScreenColumns);
  row_ = row;
  column_ = column;
}

int Console::CursorColumn() const {
  // Column 81 means the row is full and the wrap is still to come, so the next character's column
  // is reported.
  return column_ > kScreenColumns ? 1 : column_;
}

int Console::ScreenCharAt(int row, int column) const {
  Require(row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns);
  const std::uint8_t code = video_.At(video_.active_page, row - 1, column - 1).character;
  return code == 0 ? 32 : code;
}

void Console::PrintText(std::string_view text, LineEnd line_end) {
  // An item that does not fit on the rest of the row starts on the next one.
  const int columns_left = kScreenColumns - (column_ - 1);
  // At column 71 ten columns are left, so an item of 11 characters starts on the next row. From
  // column 1 a longer item stays and wraps as it is written.
  if (column_ != 1 && static_cast<int>(text.size()) > columns_left) LineFeed();
  for (const char c : text) PutCharacter(static_cast<std::uint8_t>(c));
  if (line_end == LineEnd::Yes) LineFeed();
}

void Console::PrintInteger(int value, LineEnd line_end) {
  // A number takes a blank in place of a minus sign and one blank after it: 5 prints as " 5 ".
  std::string text = value < 0 ? "-" : " ";
  text += std::to_string(value < 0 ? -static_cast<long>(value) : static_cast<long>(value));
  text += ' ';
  PrintText(text, line_end);
}

void Console::PutCharacter(std::uint8_t character) {
  switch (character) {
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 28:
    case 29:
    case 30:
    case 31:
      DoControl(character);
      return;
    default:
      WriteCharacterCell(character);
  }
}

void Console::WriteCharacterCell(std::uint8_t character) {
  // The wrap waits for the next character. A text that ends in column 80 and then takes a line end
  // therefore moves down one row, not two.
  if (column_ > kScreenColumns) LineFeed();
  CellAt(row_, column_) = Cell{character, attribute_};
  ++column_;
}

void Console::DoControl(std::uint8_t character) {
  switch (character) {
    case 7:
      Beep();
      break;
    case 8:
      if (column_ > 1) {
        // From the full-row state, 81 becomes 80, so the backspace blanks the last character
        // written.
        column_ = std::min(column_, kScreenColumns + 1) - 1;
        CellAt(row_, column_) = Cell{' ', attribute_};
      }
      break;
    case 9:
      // At least one blank is written: column 1 goes to 9, and 9 goes to 17. Near the right edge
      // it stops once the row is full.
      do {
        WriteCharacterCell(' ');
      } while (column_ <= kScreenColumns && (column_ - 1) % 8 != 0);
      break;
    case 10:
    case 13:
      LineFeed();
      break;
    case 11:
      row_ = window_top_;
      column_ = 1;
      break;
    case 12:
      ClearWindow();
      break;
    case 28:
      column_ = std::min(column_ + 1, kScreenColumns);
      break;
    case 29:
      column_ = std::max(std::min(column_, kScreenColumns) - 1, 1);
      break;
    case 30:
      row_ = std::max(row_ - 1, window_top_);
      break;
    case 31:
      row_ = std::min(row_ + 1, window_bottom_);
      break;
    default:
      break;
  }
}

void Console::LineFeed() {
  column_ = 1;
  // A line end on row 25 below the window brings the cursor back to the window's last row and
  // scrolls the window; row 25 itself does not move.
  if (row_ == window_bottom_ || (row_ == kScreenRows && window_bottom_ < kScreenRows)) {
    row_ = window_bottom_;
    ScrollWindow();
  } else {
    ++row_;
  }
}

void Console::ScrollWindow() {
  Page& page = video_.PageCells(video_.active_page);
  const auto row_start = [&](int row) { return page.begin() + (row - 1) * kScreenColumns; };
  // Rows are copied upwards from the top, so each is read before it is overwritten. In a window of
  // one row nothing is copied and the row is only blanked.
  std::copy(row_start(window_top_ + 1), row_start(window_bottom_ + 1), row_start(window_top_));
  std::fill(row_start(window_bottom_), row_start(window_bottom_ + 1), Cell{' ', attribute_});
}

void Console::SyncCursor() {
  video_.cursor_row = row_ - 1;
  // The video cursor counts from 0, and a full row shows it on the last column, 79.
  video_.cursor_column = std::min(column_, kScreenColumns) - 1;
}

void Console::Present() {
  SyncCursor();
  terminal_.Present(video_);
}

// --- Keyboard and traps ------------------------------------------------------

Console::TrapSlot& Console::Slot(int slot) {
  Require(slot >= kFirstTrapSlot && slot <= kLastTrapSlot);
  // Slots 15 to 25 are stored at indexes 0 to 10.
  return slots_[static_cast<std::size_t>(slot - kFirstTrapSlot)];
}

TrapState Console::TrapStateOf(int slot) const {
  return slots_.at(static_cast<std::size_t>(slot - kFirstTrapSlot)).state;
}

void Console::DefineTrapKey(int slot, int shift_state, int scan_code) {
  TrapSlot& trap = Slot(slot);
  Require(shift_state >= 0 && shift_state <= 255 && scan_code >= 0 && scan_code <= 255);
  std::uint8_t shift = static_cast<std::uint8_t>(shift_state);
  // TakeKey compares shift states for equality, so a definition that names one Shift bit is stored
  // with both.
  if (shift & kShiftBits) shift |= kShiftBits;  // either Shift key
  trap.defined = true;
  trap.shift_state = shift;
  trap.scan_code = static_cast<std::uint8_t>(scan_code);
}

void Console::SetTrapHandler(int slot, std::function<void()> handler) {
  Slot(slot).handler = std::move(handler);
}

void Console::EnableTrap(int slot) {
  TrapSlot& trap = Slot(slot);
  trap.state = TrapState::On;
  // A press held back while the trap was stopped becomes due now; DisableTrap drops it instead.
  if (trap.pending) {
    trap.pending = false;
    trap.fired = true;
  }
}

void Console::DisableTrap(int slot) {
  TrapSlot& trap = Slot(slot);
  trap.state = TrapState::Off;
  trap.fired = false;
  trap.pending = false;
}

// Runs the handler of the lowest-numbered slot that is due. The slot is stopped meanwhile, so
// another press of its key is held as pending and the handler is not entered again by a nested
// check.
void Console::CheckTraps() {
  for (std::size_t index = 0; index < slots_.size(); ++index) {
    TrapSlot& trap = slots_[index];
    if (!trap.fired || trap.state != TrapState::On || !trap.handler) continue;
    trap.fired = false;
    trap.state = TrapState::Stopped;
    const auto handler = trap.handler;  // the handler may redefine its own slot
    handler();
    // Only a slot still stopped is turned on again: a handler that disabled its own trap keeps it
    // off.
    if (trap.state == TrapState::Stopped) {
      trap.state = TrapState::On;
      if (trap.pending) {
        trap.pending = false;
        trap.fired = true;
      }
    }
    return;  // one handler per check
  }
}

// The order matters: the break key comes before the traps, and a trapped key never reaches the
// buffer. Since `fired` and `pending` are flags, several presses before the next check run the
// handler once. During the error report both steps are skipped and every key goes to the buffer.
void Console::TakeKey(const KeyEvent& key, std::size_t buffer_limit) {
  if (!in_error_report_) {
    if (key.character == 3) {  // Ctrl+C: the break key
      buffer_.clear();
      throw BreakRequested{};
    }
    for (TrapSlot& trap : slots_) {
      if (!trap.defined || trap.state == TrapState::Off) continue;
      if (trap.shift_state != key.shift_state || trap.scan_code != key.scan_code) continue;
      if (trap.state == TrapState::On) {
        trap.fired = true;
      } else {
        trap.pending = true;
      }
      return;
    }
  }
  if (buffer_.size() >= buffer_limit) {
    // The PC beeps at a full keyboard buffer and drops the key; a flood of
    // keys rings once per batch, not once per key.
    overflowed_ = true;
    return;
  }
  buffer_.push_back(key);
}

void Console::PumpKeys(Clock::time_point deadline) {
  std::vector<KeyEvent> keys;
  terminal_.WaitForKeys(deadline, keys);
  // Checked before the end of input, so when both have come the signal is the one reported.
  EndAtSignal();
  if (terminal_.InputEnded()) throw KeyboardInputEnded{};
  TakeKeys(keys);
  TakeTerminalMouseEvents();
}

// Between two pieces of a long step: a signal or a Ctrl+C typed meanwhile ends
// it as at a wait, and other keys are taken as they would be there.
void Console::CheckNow() {
  EndAtSignal();
  std::vector<KeyEvent> keys;
  terminal_.TakeWaitingKeys(keys);
  TakeKeys(keys);
}

void Console::EndAtSignal() const {
  if (const int signal = terminal_.PendingSignal(); signal != 0) throw SignalReceived{signal};
}

void Console::TakeKeys(const std::vector<KeyEvent>& keys) {
  overflowed_ = false;
  // Type-ahead stops at 15 keys, but a line entry that is already reading takes up to 4096.
  const std::size_t limit = line_entry_reading_ ? kReadingBufferSize : kKeyboardBufferSize;
  for (const KeyEvent& key : keys) TakeKey(key, limit);
  if (overflowed_) terminal_.Bell();
}

std::string Console::ReadKeyNoWait() {
  // The present time as deadline makes this a look at the terminal without a wait.
  if (buffer_.empty()) PumpKeys(terminal_.Now());
  if (buffer_.empty()) return {};
  const KeyEvent key = buffer_.front();
  buffer_.pop_front();
  if (key.character != 0) return std::string(1, static_cast<char>(key.character));
  // A key without a character gives two: a NUL and its scan code.
  return std::string{'\0', static_cast<char>(key.scan_code)};
}

bool Console::TrapReady() const {
  return std::any_of(slots_.begin(), slots_.end(), [](const TrapSlot& trap) {
    return trap.fired && trap.state == TrapState::On && trap.handler;
  });
}

void Console::WaitForInput() {
  // One pump may bring nothing usable, such as a press of a stopped trap, so the conditions are
  // tested again each time.
  while (buffer_.empty() && mouse_events_.empty() && !TrapReady()) {
    Present();
    PumpKeys(Clock::time_point::max());
  }
}

void Console::WaitForTrap() {
  while (!TrapReady()) {
    Present();
    PumpKeys(Clock::time_point::max());
  }
}

KeyEvent Console::WaitForKey() {
  while (buffer_.empty()) {
    Present();
    PumpKeys(Clock::time_point::max());
  }
  const KeyEvent key = buffer_.front();
  buffer_.pop_front();
  return key;
}

void Console::WaitUntil(Clock::time_point time) {
  // Arriving keys can end a pump early; they are kept as usual and the wait goes on for the time
  // left.
  while (terminal_.Now() < time) {
    Present();
    PumpKeys(time);
  }
}

void Console::WaitForAnyKeyDiscardingTypeAhead() {
  // Set before the first wait, so that a Ctrl+C among the discarded keys does not throw.
  in_error_report_ = true;
  buffer_.clear();
  // Keys still on their way (the rest of a paste, a held key) are thrown
  // away with the type-ahead before the wait.
  WaitUntil(terminal_.Now() + std::chrono::milliseconds(100));
  buffer_.clear();
  WaitForKey();
}

// --- Sound ------------------------------------------------------------------

void Console::Beep() {
  // Lets the sound before it finish. Keys are taken during the wait, so a break can be thrown from
  // here.
  WaitUntil(speaker_.QuietAt());
  speaker_.Bell();
}

void Console::Tone(int frequency, int ticks) {
  Require(ticks >= 0);
  if (ticks == 0) {
    speaker_.Stop();  // ends the tone now sounding: nothing to wait for
    return;
  }
  WaitUntil(speaker_.QuietAt());
  speaker_.StartTone(frequency, ticks);
}

// --- End --------------------------------------------------------------------

void Console::RestoreStartupScreen() {
  video_.active_page = startup_active_page_;
  video_.visible_page = startup_visible_page_;
  video_.cursor_visible = false;
  Present();
}

void Console::EndProgram() {
  throw ProgramEnded{};
}

}  // namespace kelvor
