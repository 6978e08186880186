// The program the end-to-end tests run: the one named by KELVOR_PROGRAM (the
// installed /usr/bin/kelvor, say), else the one built beside the tests.
#pragma once

#include <string>

namespace kelvor::e2e {

// An absolute path: the program is started in each test's own directory.
std::string ProgramUnderTest();

}  // namespace kelvor::e2e
