// kelvor_hooked: the program over a host with the test hooks, for the tests
// that stop the real program at its write-path calls. Built only with the
// tests; the program itself reads none of the hooks' variables.
#include <memory>
#include <string>
#include <vector>

#include "hooked/host_test_hooks.h"
#include "platform/dos/host_file_system.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
  using namespace kelvor;
  const std::unique_ptr<dos::HostFileSystem> hooked =
      dos::HostWithTestHooks(dos::RealHostFileSystem());
  return ProgramMain(std::vector<std::string>(argv + 1, argv + argc),
                     hooked ? *hooked : dos::RealHostFileSystem());
}
