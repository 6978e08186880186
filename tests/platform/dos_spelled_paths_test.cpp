// The one-status look at a path spelled as the host spells it: true only
// where Resolve would find the same directory first.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos.h"
#include "support/test_machine.h"

namespace kelvor::dos {
namespace {

TEST(DosSpelledPath, IsADirectoryOnlyAsTheHostSpellsIt) {
  TestMachine machine;
  machine.MakeDirectory("FILES/D1");
  machine.MakeDirectory("long directory name");
  machine.MakeDirectory("CAF\u00e9");
  machine.WriteFile("FILES/A.TXT", "x");
  machine.MakeDirectory("FILES/NUL");
  const struct {
    const char* path;
    bool directory;
  } cases[] = {
      {"C:\\FILES\\D1", true},
      {"C:/FILES/D1/", true},
      {"C:\\", true},
      {"c:\\FILES\\D1", true},
      {"C:\\CAF\x82", true},
      {"C:\\files\\d1", false},  // another case: Resolve decides
      {"C:\\LONGDI~1", false},   // an alias
      {"C:\\FILES\\..\\FILES\\D1", false},
      {"C:\\FILES\\.\\D1", false},
      {"C:\\FILES\\A.TXT", false},
      {"C:\\FILES\\GONE", false},
      {"C:\\FILES\\NUL", false},  // a device, whatever the host holds
      {"C:FILES\\D1", false},
      {"\\FILES\\D1", false},
      {"FILES\\D1", false},
      {"Q:\\FILES", false},
      {"A:\\", false},
      {"C:\\FI*ES", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(machine.dos.IsDirectoryAsSpelled(c.path), c.directory) << c.path;
}

}  // namespace
}  // namespace kelvor::dos
