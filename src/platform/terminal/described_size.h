// The size a terminal that does not tell its own has: what curses would take
// for it, from LINES and COLUMNS in the environment or else the terminal's
// description.
#pragma once

namespace kelvor {

// Rows and columns as curses would take them for a terminal of type `type`
// whose size is unknown; 0 where neither says.
struct DescribedSize {
  int rows = 0;
  int columns = 0;
};
DescribedSize DescribedSizeOf(const char* type);

}  // namespace kelvor
