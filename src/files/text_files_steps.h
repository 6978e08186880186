// What the units of the text files share: the record of an open file, the
// range of file numbers, and how an error is told at the program's own step.
#pragma once

#include <source_location>
#include <string_view>
#include <utility>

#include "console/error.h"
#include "files/text_file_record.h"
#include "files/text_files.h"
#include "platform/dos/dos.h"

namespace kelvor {

struct TextFiles::OpenFileRecord : TextFileRecord {
  using TextFileRecord::TextFileRecord;
  // The last byte written (the copy of an appending replacement included).
  int last_written = -1;
  // What the name of a locked open resolved to: its replacement and its
  // stamp need no look-up of their own.
  dos::ResolvedName resolved;
  void PutTracked(std::string_view bytes) {
    if (bytes.empty()) return;
    Put(bytes);
    last_written = static_cast<unsigned char>(bytes.back());
  }
};

namespace text_files_steps {

inline constexpr int kFirstFileNumber = 1;
inline constexpr int kLastFileNumber = 255;

[[noreturn]] inline void Raise(dos::DosError error) {
  RaiseError(dos::ErrorNumberOf(error));
}

// An error raised inside the text files is reported at the step of the
// program that called them: the report's address then names the operation's
// own line, not this file's. It carries what was being done to which file,
// as the innermost operation that knew it described it.
template <typename Describe, typename Body>
auto AtStep(const std::source_location& step, Describe&& describe, Body&& body)
    -> decltype(body()) {
  try {
    return body();
  } catch (const ProgramError& failure) {
    FileCause cause =
        failure.Cause().operation != FileOperation::None ? failure.Cause() : describe();
    throw ProgramError(failure.Number(), step, std::move(cause));
  }
}

template <typename Body>
auto AtStep(const std::source_location& step, Body&& body) -> decltype(body()) {
  return AtStep(
      step, [] { return FileCause{}; }, std::forward<Body>(body));
}

using Op = FileOperation;

}  // namespace text_files_steps
}  // namespace kelvor
