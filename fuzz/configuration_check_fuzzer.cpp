// `kelvor --check` and key 3's look at a file, on any bytes: the file is read
// and left as it was, every problem stands at a line of the file (0 for the
// whole), in line order, and a file with no problem is one key 3 takes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/configuration_check.h"
#include "config/configuration_head.h"
#include "support/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvor;
  using fuzz::Check;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::FuzzMachine machine;
  machine.WriteFile("CATLOG.CFG", bytes);
  const ConfigurationCheck check = CheckConfiguration(machine.files, machine.dos, 1, "CATLOG.CFG");
  Check(check.read_error == 0, "a file that is there was not read");
  std::size_t last_line = 0;
  for (const CheckProblem& problem : check.problems) {
    Check(problem.line >= last_line, "problems out of line order");
    Check(problem.line <= check.lines + 1, "a problem past the file's lines");
    Check(!problem.message.empty(), "a problem without a message");
    last_line = problem.line;
  }
  const bool taken = ReadsAsConfiguration(machine.files, 1, "CATLOG.CFG");
  Check(!check.problems.empty() || taken, "a sound file that key 3 refuses");
  Check(check.lines >= 21 || !taken, "key 3 takes a file without a line 21");
  Check(machine.ReadFile("CATLOG.CFG") == bytes, "the file changed");
  Check(machine.dos.OpenHandleCount() == 0, "a handle left open");
  return 0;
}
