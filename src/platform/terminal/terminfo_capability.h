// The terminal's capabilities as terminfo gives them, without the delays of
// slow terminals; those with parameters keep what they expanded to.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace kelvor {

// The capability `name` of the terminal curses has set up; empty where it
// has none.
std::string Capability(const char* name);
// `text` without the "$<5>" delays of the terminals of the 1980s.
std::string WithoutPadding(const char* text);

// A capability with parameters: a move to a cell, a colour, a run. A frame
// asks for the same few hundred again and again, and expanding one through
// terminfo costs more than the cell it draws, so each is expanded once.
class ParameterizedCapability {
 public:
  ParameterizedCapability() = default;
  explicit ParameterizedCapability(const char* name);

  bool empty() const { return text_.empty(); }
  // The capability with these parameters; empty where it has none.
  const std::string& operator()(int first, int second = 0) const;

 private:
  // More than any screen asks for: past it the expansions start again.
  static constexpr std::size_t kMostKept = 8192;

  std::string text_;
  // A capability that keeps values between uses (terminfo's static
  // variables) may expand differently each time: it is never kept.
  bool keeps_state_ = false;
  mutable std::unordered_map<std::uint64_t, std::string> expanded_;
  mutable std::string scratch_;
};

}  // namespace kelvor
