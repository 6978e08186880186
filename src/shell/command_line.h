// What the command line asks for: the usage, the version, or a run on the
// command-line text. Read before the terminal is opened, so that a request
// for help or a name the program cannot take never touches the screen.
#pragma once

#include <string>
#include <vector>

namespace kelvor {

enum class CommandLineRequest {
  Run,          // `text` is the command-line text, in code page 437
  ShowUsage,    // --help or -h
  ShowVersion,  // --version
  Check,        // --check: `text` is the file to check, `typed` as typed
  Refused,      // an unknown option, or a name it cannot take: `problem` says why
};

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::Run;
  std::string text;
  std::string typed;  // the name words joined as they were typed (UTF-8)
  std::string problem;
};

// The arguments as the shell hands them over, in UTF-8. Words that start
// with "-" are options up to a "--", and the first option decides; the other
// words make the name. Every character of the name must exist in code page
// 437; one that does not, or bytes that are not UTF-8, refuse the command
// line.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The command-line text: the arguments joined by single blanks, leading
// blanks dropped, a to z capitalised, trailing blanks kept.
std::string CommandLineText(const std::vector<std::string>& arguments);

// The argument taken from UTF-8 into code page 437; nothing when it cannot
// be, with the reason in `problem`.
bool ArgumentInCodePage437(const std::string& argument, std::string& out, std::string& problem);

// The short help that --help prints.
std::string UsageText();

}  // namespace kelvor
