// kelvor: the program on the real host file system.
#include <string>
#include <vector>

#include "platform/dos/host_file_system.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
  return kelvor::ProgramMain(std::vector<std::string>(argv + 1, argv + argc),
                             kelvor::dos::RealHostFileSystem());
}
