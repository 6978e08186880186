#include "chooser/status_line.h"

#include <algorithm>

#include "chooser/dos_services.h"
#include "console/bottom_row_note.h"
#include "platform/capitals.h"

namespace kelvor {

namespace {

constexpr int kRow = 25;
constexpr int kColumns = 80;
constexpr int kDriveErrorColumn = 34;
constexpr std::string_view kDriveError = "Drive Error";
constexpr std::string_view kCut = "...";

// A grid text is an 8.3 name: the widest note of a file that is not a
// configuration.
constexpr std::size_t kWidestRefusal = 12 + kNotAConfiguration.size();

// Every note but the host name's is centred on row 25 (a narrower centred
// note lies inside a wider one), "Drive Error" at its own column inside
// them all: blanking the widest clears whatever any of them left.
constexpr std::size_t kWidestNote =
    std::max({kWidestRefusal, kScanCutNote.size(), kDirectoryCutNote.size()});
static_assert(kDriveErrorColumn >= 41 - static_cast<int>(kWidestNote / 2) &&
              kDriveErrorColumn + kDriveError.size() <= 41 + (kWidestNote + 1) / 2);

// The head and the tail of a text too long for the row, "..." between.
std::string FitToRow(std::string text) {
  if (text.size() <= kColumns) return text;
  const std::size_t head = (kColumns - kCut.size()) / 2;
  const std::size_t tail = kColumns - kCut.size() - head;
  return text.substr(0, head) + std::string(kCut) + text.substr(text.size() - tail);
}

// The last part of a path.
std::string LastPart(const std::string& path) {
  const auto separator = path.find_last_of('\\');
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// What row 25 says of an entry whose host name is `host_name` (code page
// 437): nothing for an 8.3 name, which is its own host name in capitals.
std::string HostNameText(const std::string& entry, const std::string& host_name) {
  if (host_name.empty() || InCapitals(host_name) == entry) return {};
  return FitToRow(entry + " is " + host_name);
}

// Whether row 25 is blank but for the host-name text: "Drive Error" (left
// by an earlier chooser too) and the notes keep the row while they stand.
bool HoldsOnlyTheHostName(const Console& console, const ChooserState& state) {
  const int start = state.host_name_column;
  const int end = start + static_cast<int>(state.host_name_text.size());
  for (int column = 1; column <= kColumns; ++column) {
    const bool host_name = column >= start && column < end;
    if (!host_name && console.ScreenCharAt(kRow, column) != ' ') return false;
  }
  return true;
}

// Row 25 as blank as the chooser found it: no note and no host name.
void BlankNotes(Console& console, ChooserState& state) {
  ClearHostName(console, state);
  BlankBottomRowNote(console, CentredNoteColumn(kWidestNote), kWidestNote);
  state.capacity_note = false;
}

}  // namespace

void ShowDriveError(Console& console, ChooserState& state) {
  BlankNotes(console, state);
  console.Tone(1000, 3);
  ShowBottomRowNote(console, kDriveErrorColumn, kDriveError, 31);
}

void ShowNotAConfiguration(Console& console, ChooserState& state, std::string_view name) {
  BlankNotes(console, state);
  const std::string text = std::string(name) + std::string(kNotAConfiguration);
  ShowBottomRowNote(console, CentredNoteColumn(text.size()), text, 31);
}

void ClearDriveError(Console& console, ChooserState& state) {
  // The note may stand there from an earlier run of the chooser too.
  BlankNotes(console, state);
}

void ShowCapacityNote(Console& console, ChooserState& state, std::string_view text) {
  BlankNotes(console, state);
  ShowBottomRowNote(console, CentredNoteColumn(text.size()), text, 31);
  state.capacity_note = true;
}

void ClearCapacityNote(Console& console, ChooserState& state) {
  if (state.capacity_note) BlankNotes(console, state);
}

void ShowHostNameOf(Program& program, ChooserState& state, const std::string& entry) {
  Console& console = program.console;
  if (!HoldsOnlyTheHostName(console, state)) return;
  if (!entry.empty() && entry == state.host_name_entry) return;
  std::string text;
  // ".." and the drive entries are no names in the listing.
  if (!entry.empty() && entry != ".." && entry.front() != '[') {
    // The listing's directory is the current one.
    text = HostNameText(entry, LastPart(LongPathName(program.interrupts, entry)));
  }
  if (text == state.host_name_text) {
    state.host_name_entry = entry;
    return;
  }
  ClearHostName(console, state);
  state.host_name_entry = entry;
  if (text.empty()) return;
  const int column = CentredNoteColumn(text.size());
  ShowBottomRowNote(console, column, text, 7);
  state.host_name_text = text;
  state.host_name_column = column;
}

void ClearHostName(Console& console, ChooserState& state) {
  state.host_name_entry.clear();
  if (state.host_name_text.empty()) return;
  BlankBottomRowNote(console, state.host_name_column, state.host_name_text.size());
  state.host_name_text.clear();
}

}  // namespace kelvor
