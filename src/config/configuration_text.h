// A configuration file as the reading rules take it: its lines, line 21 (the
// entry count) and the two-line entries after it, and the same file written
// back with another count.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_files.h"

namespace kelvor {

inline constexpr int kSettingLinesBeforeCount = 20;
inline constexpr int kEntryCountLine = 21;
// The count is an integer field: it reads back only up to here.
inline constexpr int kMostEntries = 32767;

// The count as the configuration file holds it: the digits alone.
std::string CountText(int entry_count);

// Line 21 as an entry count: blanks trimmed at both ends, 1 to 5 decimal
// digits of value 0 to 32,767. Nothing for any other text.
std::optional<int> EntryCountOf(std::string_view line);

// One line as the readers take it (NUL bytes dropped, the line end not
// part of it), and the offset just past it and its line end in the bytes.
struct TextLine {
  std::string_view text;
  std::size_t end = 0;
};

// The lines of some bytes as the readers take them: a CR ends a line (with
// the LF after it), a Ctrl-Z ends the data. A plain line's text is a view
// of the bytes, which must outlive it; the others are held here.
struct TextLines {
  std::vector<TextLine> lines;
  std::deque<std::string> read;
};
TextLines LinesOf(std::string_view bytes);

// A configuration file in memory, as the reading rules take its lines.
struct ConfigurationText {
  std::string bytes;
  std::size_t line_count = 0;
  // Most files are plain: every line, the last one too, ends in CR LF and
  // holds no other line end, NUL or Ctrl-Z. Their bytes are then exactly
  // what writing their lines back gives, and only line 21 is cut out.
  bool plain = true;
  std::size_t count_line_start = 0;
  std::size_t count_line_end = 0;  // after its CR LF
  // The lines of a file that is not plain.
  std::vector<std::string> lines;

  bool WholeEntries() const {
    return line_count >= kEntryCountLine && (line_count - kEntryCountLine) % 2 == 0;
  }
  int Entries() const { return static_cast<int>((line_count - kEntryCountLine) / 2); }
  // Line 21 (empty in a file that ends before it).
  std::string_view CountLine() const;
};

// Reads the rest of the file open under `number`.
ConfigurationText ReadConfiguration(TextFiles& files, int number);

// Writes the file's lines to the file open for writing under `writer`, with
// `count` in place of line 21.
void WriteWithCount(TextFiles& files, int writer, const ConfigurationText& text, int count);

// Writes the file as appending to it starts from: its bytes up to the append
// point (a Ctrl-Z near the end), and a line end after a last line that has
// none, so that what is written next starts a line of its own.
void WriteForAppending(TextFiles& files, int writer, const ConfigurationText& text);

}  // namespace kelvor
