// The error report's second line on stderr: which file a failing operation
// worked on, what it was doing, and a hint where one helps. The screen's
// report line stays as it is; this is for the shell after the end.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/error.h"

namespace kelvor {

// Which failures a hint is for: its error, its operation (None: any), and
// the file it names.
enum class HintedName {
  Any,
  File,    // the name's last part, in capitals, is `file`
  Empty,   // no name was given
  Device,  // a DOS device (CON, NUL, ...)
};

// A hint's error that any error number fits.
inline constexpr int kAnyError = 0;

struct FileHint {
  int error;  // or kAnyError
  FileOperation operation;
  HintedName name;
  std::string_view file;  // for HintedName::File
  std::string_view text;
  // For a hint that depends on more than the name: whether it fits the
  // cause, and its text made from the cause (in place of `text`).
  bool (*fits)(const FileCause&) = nullptr;
  std::string (*text_for)(const FileCause&) = nullptr;
  // Given only after the host's own reason (a name too long, a link loop),
  // which comes first: where to mend the name, not what is wrong with it.
  bool after_host_reason = false;
};

// For hints of reads past the end: the 1Ah byte that ended the data lies
// inside the file (not at its last byte, where it only marks the end).
bool EndMarkInside(const ReadEnd& facts);

// "kelvor: /srv/bbs/lists/KELVOR.DAT: not found (open for reading); run
// "kelvor INIT" in this directory first". Empty for an error that no file
// operation raised. The first hint that fits is given: of `own_hints` (those
// of the files an operation knows) first, then the text files' own, which
// fit any file. Spelt as host names are (a DOS name in UTF-8), raw:
// WriteStderrLine (platform/error_output.h) makes it safe for the terminal.
std::string ErrorCauseLine(const ProgramError& failure, std::span<const FileHint> own_hints = {});

}  // namespace kelvor
