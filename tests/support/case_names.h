// Names for the cases of value-parameterised tests, so that the test lists
// (and CTest) show what each case is rather than a parameter's bytes.
#pragma once

#include <string.h>

#include <cctype>
#include <string>
#include <string_view>

namespace kelvor {

// "12 files: one full column" -> "12FilesOneFullColumn": words run together,
// each capitalised; everything but letters and digits is dropped.
inline std::string CaseName(std::string_view description) {
  std::string name;
  bool word_start = true;
  for (const char c : description) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) == 0) {
      word_start = true;
      continue;
    }
    name += word_start ? static_cast<char>(std::toupper(byte)) : c;
    word_start = false;
  }
  return name.empty() ? "Empty" : name;
}

// SIGTERM -> "TERM".
inline std::string SignalCaseName(int signal) {
  const char* abbreviation = sigabbrev_np(signal);
  return abbreviation != nullptr ? abbreviation : "Signal" + std::to_string(signal);
}

// The parameter's own `name` or `label` member as the case name.
struct LabelledCaseName {
  template <typename Info>
  std::string operator()(const Info& param_info) const {
    if constexpr (requires { param_info.param.label; }) {
      return CaseName(param_info.param.label);
    } else {
      return CaseName(param_info.param.name);
    }
  }
};

}  // namespace kelvor
