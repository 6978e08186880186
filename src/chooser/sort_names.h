// Sorting name lists in ascending unsigned byte order: a quicksort with a
// random pivot.
#pragma once

#include <span>
#include <string>

namespace kelvor {

// Sorts the slots low to high in place; an empty range (high < low) or one
// slot leaves the list as it is.
void SortNames(std::span<std::string> list, int low, int high);

// A slot index from low to high, the two ends half as likely as the inner
// ones. The generator is never seeded: every run draws the same sequence.
int RandomIndex(int low, int high);

}  // namespace kelvor
