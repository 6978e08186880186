// Capitals as DOS makes them: a to z become A to Z, and every other byte
// (code page 437's own letters too) stays as it is. Names, typed answers and
// keys are all compared this way.
#pragma once

#include <string>
#include <string_view>

namespace kelvor {

constexpr char Capital(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string InCapitals(std::string_view text) {
  std::string capitals(text);
  for (char& c : capitals) c = Capital(c);
  return capitals;
}

}  // namespace kelvor
