/*
 * Picks the program to run: an empty KELVOR_PROGRAM counts as unset, and a relative one is
 * resolved against the current directory.
 */
#include "e2e/support/program_under_test.h"

#include <cstdlib>
#include <filesystem>

#ifndef KELVOR_BINARY
#error "KELVOR_BINARY must name the program built here"
#endif

namespace kelvor::e2e {

std::string ProgramUnderTest() {
  const char* named = std::getenv("KELVOR_PROGRAM");
  if (named == nullptr || named[0] == '\0') return KELVOR_BINARY;
  return std::filesystem::absolute(named).string();
}

}  // namespace kelvor::e2e
