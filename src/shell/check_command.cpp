/*
 * Turns the result of one configuration check into output lines and an exit status. A failed read
 * returns before the problem list is looked at; otherwise the problems go to stderr first and one
 * summary line closes the run on stdout.
 */
#include "shell/check_command.h"

#include <string>

#include "config/configuration_check.h"
#include "platform/error_output.h"

namespace kelvor {
namespace {

constexpr std::string_view kDefaultName = "CATLOG.CFG";

}  // namespace

int RunCheckCommand(TextFiles& files, dos::Dos& dos, const CommandLine& command) {
  const std::string name = command.text.empty() ? std::string(kDefaultName) : command.text;
  const std::string shown = command.typed.empty() ? std::string(kDefaultName) : command.typed;
  const ConfigurationCheck check = CheckConfiguration(files, dos, 1, name);
  // A read_failure text is printed as it stands, without the "kelvor: " prefix; when it is empty
  // the line is built from the error number. Nothing goes to stdout on this path.
  if (check.read_error != 0) {
    WriteStderrLine(!check.read_failure.empty()
                        ? check.read_failure
                        : "kelvor: " + shown + ": " + std::string(ErrorMessage(check.read_error)));
    return 2;
  }
  for (const CheckProblem& problem : check.problems)
    WriteStderrLine(shown + ":" + std::to_string(problem.line) + ": " + problem.message);
  if (check.problems.empty()) {
    WriteStdoutLine(shown + ": " + Counted(check.lines, "line", "lines") + ", " +
                    Counted(static_cast<std::size_t>(check.entries), "entry", "entries") +
                    ", no problems");
    return 0;
  }
  WriteStdoutLine(shown + ": " + Counted(check.problems.size(), "problem", "problems"));
  return 1;
}

}  // namespace kelvor
