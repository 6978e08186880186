// `kelvor --check`: a configuration read with the program's own reading
// rules and checked against its layout, and every path entry followed
// through the drive settings to the host. Nothing is written, locked or
// marked in use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration_text.h"
#include "files/text_files.h"
#include "platform/dos/dos.h"

namespace kelvor {

struct CheckProblem {
  std::size_t line = 0;  // 0 for the file as a whole
  std::string message;   // UTF-8: the file's bytes in their host form
  bool operator==(const CheckProblem&) const = default;
};

struct ConfigurationCheck {
  int read_error = 0;  // the error number when the file could not be read
  // Then the line for stderr: host path, reason, what to do ("" if none).
  std::string read_failure;
  std::size_t lines = 0;
  int entries = 0;
  std::vector<CheckProblem> problems;  // in the order of their lines
};

// Reads the file `name` under file number `number` (free; closed again) and
// checks it.
ConfigurationCheck CheckConfiguration(TextFiles& files, dos::Dos& dos, int number,
                                      std::string_view name);

// What the bytes and the lines the readers take from them break of the
// layout: line ends, NUL and Ctrl-Z bytes, the count, the settings whose
// questions name their values, and the built-in entry.
std::vector<CheckProblem> LayoutProblems(std::string_view bytes,
                                         const std::vector<TextLine>& lines);

// A value of the file for a message: its host form in double quotes, cut in
// the middle when long.
std::string Quoted(std::string_view value);

// "1 entry follows", "2 entries follow": a count and the words of its noun.
std::string Counted(std::size_t count, std::string_view one, std::string_view many);

}  // namespace kelvor
