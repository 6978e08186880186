// The parts of a DOS name the program speaks of.
#pragma once

#include <cstddef>
#include <string_view>

namespace kelvor {

// The last part of a DOS name, after its drive and directories:
// "C:\LISTS\CATLOG.CFG" and "C:CATLOG.CFG" give "CATLOG.CFG".
inline std::string_view LastPartOfName(std::string_view name) {
  const std::size_t slash = name.find_last_of("\\/");
  std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (slash == std::string_view::npos && last.size() >= 2 && last[1] == ':') last.remove_prefix(2);
  return last;
}

}  // namespace kelvor
