// Small text helpers the tests share: screen rows without their trailing
// blanks, and file lines joined with CR LF.
#pragma once

#include <string>
#include <vector>

namespace kelvor {

inline std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Each line followed by CR LF, as the text files write them.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace kelvor
