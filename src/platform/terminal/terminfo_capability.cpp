/*
 * Reads string capabilities from the terminfo entry curses has loaded and strips their delay
 * marks. Those with parameters are expanded through tiparm, and each result is remembered under
 * its pair of parameters unless the capability keeps state.
 */
#include "platform/terminal/terminfo_capability.h"

#include <curses.h>
#include <term.h>

namespace kelvor {

std::string WithoutPadding(const char* text) {
  std::string result;
  if (text == nullptr) return result;
  for (const char* at = text; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = at + 2;
      while (*end != '\0' && *end != '>') ++end;
      if (*end == '>') {
        // Leaves `at` on the '>', which the loop's own step then passes. A "$<" that is never
        // closed is kept as text.
        at = end;
        continue;
      }
    }
    result.push_back(*at);
  }
  return result;
}

std::string Capability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(text);
}

ParameterizedCapability::ParameterizedCapability(const char* name) : text_(Capability(name)) {
  // %PA to %PZ set a static variable, %gA to %gZ read one.
  for (std::size_t at = 0; at + 2 < text_.size(); ++at) {
    if (text_[at] == '%' && (text_[at + 1] == 'P' || text_[at + 1] == 'g') &&
        text_[at + 2] >= 'A' && text_[at + 2] <= 'Z')
      keeps_state_ = true;
  }
}

const std::string& ParameterizedCapability::operator()(int first, int second) const {
  if (text_.empty()) return text_;
  if (keeps_state_) {
    scratch_ = WithoutPadding(tiparm(text_.c_str(), first, second));
    return scratch_;
  }
  // The first parameter fills the upper 32 bits; the unsigned cast keeps a negative second from
  // spreading its sign over them.
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32) |
                            static_cast<std::uint32_t>(second);
  if (const auto found = expanded_.find(key); found != expanded_.end()) return found->second;
  // This ends every reference handed out earlier, so callers must not hold one across calls.
  if (expanded_.size() >= kMostKept) expanded_.clear();
  return expanded_.emplace(key, WithoutPadding(tiparm(text_.c_str(), first, second))).first->second;
}

}  // namespace kelvor
