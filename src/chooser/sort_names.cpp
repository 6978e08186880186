#include "chooser/sort_names.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace kelvor {

namespace {

// std::string compares its characters as unsigned bytes, and a prefix comes
// before the longer text: the order wanted here.
bool Greater(const std::string& left, const std::string& right) {
  return left > right;
}

// Uniform in [0, 1), from the program's one generator.
double RandomFraction() {
  static std::mt19937 generator;  // default seed, same sequence every run
  return static_cast<double>(generator()) / 4294967296.0;
}

}  // namespace

int RandomIndex(int low, int high) {
  return low + static_cast<int>(std::floor(RandomFraction() * (high - low) + 0.5));
}

void SortNames(std::span<std::string> list, int low, int high) {
  if (low >= high) return;
  // Listings come in host-name order, which is most often the order of the
  // short names too: then there is nothing to sort.
  if (std::is_sorted(
          list.begin() + low, list.begin() + high + 1,
          [](const std::string& left, const std::string& right) { return Greater(right, left); }))
    return;
  if (high - low == 1) {
    if (Greater(list[low], list[high])) std::swap(list[low], list[high]);
    return;
  }

  std::swap(list[high], list[RandomIndex(low, high)]);
  const std::string pivot = list[high];
  // Each pass goes on from where the last one stopped: starting again from
  // both ends would walk over the same texts to the same places, and made
  // a pass over n texts cost n steps for every exchange.
  int i = low;
  int j = high;
  do {
    while (i < j && !Greater(list[i], pivot)) ++i;
    while (j > i && !Greater(pivot, list[j])) --j;
    if (i < j) std::swap(list[i], list[j]);
  } while (i < j);
  std::swap(list[i], list[high]);

  // The smaller side first.
  if (i - low < high - i) {
    SortNames(list, low, i - 1);
    SortNames(list, i + 1, high);
  } else {
    SortNames(list, i + 1, high);
    SortNames(list, low, i - 1);
  }
}

}  // namespace kelvor
