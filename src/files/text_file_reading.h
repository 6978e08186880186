// The reading rules of the text files (lines, text fields, integer fields),
// written once for any byte source: an open file's buffer, or a text in
// memory.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/error.h"

namespace kelvor::text_reading {

// Where the rules read from. Peek gives the next byte (0-255), or -1 at the
// end of the data (the end of the file or a Ctrl-Z); Take drops the byte Peek
// gave; Run gives the bytes ready from there on (at least Peek's, when there
// is one); Consume drops that many bytes of Run.
template <typename Source>
concept ByteSource = requires(Source& in, std::size_t count) {
  { in.Peek() } -> std::same_as<int>;
  in.Take();
  { in.Run() } -> std::convertible_to<std::string_view>;
  in.Consume(count);
};

inline constexpr int kCarriageReturn = 0x0D;
inline constexpr int kLineFeed = 0x0A;
inline constexpr int kEndOfData = 0x1A;
inline constexpr int kBlank = 0x20;
inline constexpr int kNul = 0x00;

// Takes a CR and the LF right after it, if there is one.
template <ByteSource Source>
void TakeLineEnd(Source& in) {
  in.Take();
  if (in.Peek() == kLineFeed) in.Take();
}

template <ByteSource Source>
void SkipBlanks(Source& in) {
  while (in.Peek() == kBlank) in.Take();
}

template <bool kComma>
inline bool IsStop(char byte) {
  const auto c = static_cast<unsigned char>(byte);
  return c == kCarriageReturn || c == kLineFeed || c == kNul || c == kEndOfData ||
         (kComma && c == ',');
}

// The index of the first stop byte in `run` (CR, LF, NUL, Ctrl-Z, and for a
// field the comma), or its size. Sixteen bytes at a time where the processor
// offers it, as runs are mostly plain bytes.
template <bool kComma>
inline std::size_t FirstStop(std::string_view run) {
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i carriage_return = _mm_set1_epi8(static_cast<char>(kCarriageReturn));
  const __m128i line_feed = _mm_set1_epi8(static_cast<char>(kLineFeed));
  const __m128i nul = _mm_setzero_si128();
  const __m128i end_of_data = _mm_set1_epi8(static_cast<char>(kEndOfData));
  for (; at + 16 <= run.size(); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run.data() + at));
    __m128i found = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, carriage_return), _mm_cmpeq_epi8(bytes, line_feed)),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, nul), _mm_cmpeq_epi8(bytes, end_of_data)));
    if constexpr (kComma) found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')));
    if (const int mask = _mm_movemask_epi8(found); mask != 0)
      return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  while (at < run.size() && !IsStop<kComma>(run[at])) ++at;
  return at;
}

// Appends the bytes of Run up to the first stop byte; false when a stop byte
// (or the end) comes next.
template <bool kComma = false, ByteSource Source>
inline bool TakePlainRun(Source& in, std::string& out) {
  const std::string_view run = in.Run();
  const std::size_t length = FirstStop<kComma>(run);
  out.append(run.data(), length);
  in.Consume(length);
  return length > 0;
}

template <ByteSource Source>
std::string ReadLineFrom(Source& in) {
  if (in.Peek() < 0) RaiseError(error::kInputPastEndOfFile);
  // Most lines lie whole in the buffer, plain bytes up to a CR LF.
  {
    const std::string_view run = in.Run();
    const std::size_t length = FirstStop<false>(run);
    if (length + 1 < run.size() && run[length] == kCarriageReturn && run[length + 1] == kLineFeed) {
      std::string line(run.data(), length);
      in.Consume(length + 2);
      return line;
    }
  }
  std::string line;
  bool after_line_feed = false;  // a CR right after a kept LF does not end the line
  for (;;) {
    if (TakePlainRun(in, line)) after_line_feed = false;
    const int c = in.Peek();
    if (c < 0) break;
    in.Take();
    if (c == kNul) continue;
    if (c == kCarriageReturn && !after_line_feed) {
      if (in.Peek() == kLineFeed) in.Take();
      break;
    }
    line.push_back(static_cast<char>(c));
    after_line_feed = c == kLineFeed;
  }
  return line;
}

// A text field without the blanks and tabs in front of it and the blanks
// behind it.
inline std::string_view TrimmedField(std::string_view field) {
  std::size_t start = 0;
  while (start < field.size() && (field[start] == ' ' || field[start] == '\t')) ++start;
  std::size_t end = field.size();
  while (end > start && field[end - 1] == ' ') --end;
  return field.substr(start, end - start);
}

template <ByteSource Source>
std::string ReadFieldFrom(Source& in) {
  SkipBlanks(in);
  int c = in.Peek();
  if (c < 0) RaiseError(error::kInputPastEndOfFile);
  std::string field;
  if (c == '"') {
    in.Take();
    while ((c = in.Peek()) >= 0 && c != '"') {
      in.Take();
      if (c != kNul) field.push_back(static_cast<char>(c));
    }
    if (c == '"') in.Take();
    SkipBlanks(in);
    c = in.Peek();
    if (c == ',') {
      in.Take();
    } else if (c == kCarriageReturn) {
      TakeLineEnd(in);
    }
    return field;
  }
  // Most fields lie whole in the buffer, plain bytes up to a comma or a CR LF.
  {
    const std::string_view run = in.Run();
    const std::size_t length = FirstStop<true>(run);
    const bool comma = length < run.size() && run[length] == ',';
    if (comma || (length + 1 < run.size() && run[length] == kCarriageReturn &&
                  run[length + 1] == kLineFeed)) {
      const std::string_view text = TrimmedField(run.substr(0, length));
      in.Consume(length + (comma ? 1 : 2));
      return std::string(text);
    }
  }
  bool after_line_feed = false;
  for (;;) {
    if (TakePlainRun<true>(in, field)) after_line_feed = false;
    c = in.Peek();
    if (c < 0) break;
    // The run ended with the buffer: the next one goes on with the field.
    if (c != ',' && c != kCarriageReturn && c != kLineFeed && c != kNul) continue;
    in.Take();
    if (c == ',') break;
    if (c == kCarriageReturn) {
      if (after_line_feed) {
        after_line_feed = false;
        continue;
      }
      if (in.Peek() == kLineFeed) in.Take();
      break;
    }
    if (c == kLineFeed) after_line_feed = true;
    // LF and NUL are dropped.
  }
  const std::string_view text = TrimmedField(field);
  if (text.size() == field.size()) return field;
  return std::string(text);
}

// The text of an integer field (LF bytes in it turned into blanks).
template <ByteSource Source>
std::string ReadIntegerFieldTextFrom(Source& in) {
  SkipBlanks(in);
  if (in.Peek() < 0) RaiseError(error::kInputPastEndOfFile);
  std::string field;
  for (int c = in.Peek(); c >= 0; c = in.Peek()) {
    if (c == kBlank || c == ',' || c == kCarriageReturn) break;
    in.Take();
    if (c == kNul) continue;
    field.push_back(c == kLineFeed ? ' ' : static_cast<char>(c));
  }
  SkipBlanks(in);
  const int c = in.Peek();
  if (c == ',') {
    in.Take();
  } else if (c == kCarriageReturn) {
    TakeLineEnd(in);
  }
  return field;
}

// The value of an integer field's text: 0 when it does not begin with a
// number; error 6 outside -32768..32767.
short IntegerFieldNumber(std::string_view field);

// A text in memory as a source.
class TextSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  int Peek() const {
    if (at_ >= text_.size()) return -1;
    const auto c = static_cast<unsigned char>(text_[at_]);
    return c == kEndOfData ? -1 : c;
  }
  void Take() { ++at_; }
  std::string_view Run() const { return text_.substr(at_); }
  void Consume(std::size_t count) { at_ += count; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace kelvor::text_reading
