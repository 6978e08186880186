#include "platform/dos/short_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/capitals.h"
#include "platform/interruption.h"

namespace kelvor::dos {
namespace {

// The 11 bytes of a name in its FCB form: name padded to 8, extension to 3.
using FcbName = std::array<char, 11>;

FcbName FcbForm(std::string_view name, bool is_pattern) {
  FcbName form;
  form.fill(' ');
  if (name == "." || name == "..") {
    std::copy(name.begin(), name.end(), form.begin());
    return form;
  }
  const std::size_t point = name.find('.');
  const std::string_view base = name.substr(0, point);
  const std::string_view extension =
      point == std::string_view::npos ? std::string_view() : name.substr(point + 1);
  auto fill_field = [&](std::string_view field, std::size_t start, std::size_t width) {
    for (std::size_t i = 0; i < width && i < field.size(); ++i) {
      if (is_pattern && field[i] == '*') {
        std::fill(form.begin() + static_cast<long>(start + i),
                  form.begin() + static_cast<long>(start + width), '?');
        return;
      }
      form[start + i] = Capital(field[i]);
    }
  };
  fill_field(base, 0, 8);
  fill_field(extension, 8, 3);
  return form;
}

bool IsAliasCharacter(char c) {
  return IsShortNameCharacter(Capital(c));
}

std::string AliasCharacters(std::string_view text, std::size_t limit) {
  std::string out;
  for (char c : text) {
    if (out.size() == limit) break;
    if (IsAliasCharacter(c)) out.push_back(Capital(c));
  }
  return out;
}

}  // namespace

bool IsShortNameCharacter(char c) {
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= '0' && c <= '9') return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool IsValidShortName(std::string_view name) {
  const std::size_t point = name.find('.');
  const std::string_view base = name.substr(0, point);
  if (base.empty() || base.size() > 8) return false;
  if (!std::all_of(base.begin(), base.end(), IsShortNameCharacter)) return false;
  if (point == std::string_view::npos) return true;
  const std::string_view extension = name.substr(point + 1);
  if (extension.empty() || extension.size() > 3) return false;
  return std::all_of(extension.begin(), extension.end(), IsShortNameCharacter);
}

bool HasForbiddenCharacter(std::string_view name) {
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (std::string_view("\"*?<>|").find(c) != std::string_view::npos) return true;
  }
  return false;
}

bool HasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

int CompareCapitals(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(Capital(a[i]));
    const auto y = static_cast<unsigned char>(Capital(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::vector<std::string> ShortNamesOf(const std::vector<std::string>& sorted_host_names) {
  const std::size_t count = sorted_host_names.size();
  std::vector<std::string> short_names(count);
  // The names that are short names once in capitals, ordered by their
  // capitals (then by place): the first of each spelling keeps it, and an
  // alias is looked up among them. Names that are short names already come
  // first, so an alias never takes a name that a file has in its own right.
  std::vector<std::uint32_t> real;
  // A huge directory takes a while: a break or an ending signal is looked
  // for on the way (the answer is built anew each time, so a stop is safe).
  for (std::size_t i = 0; i < count; ++i) {
    CheckInterruption();
    // Longer than NAME.EXT can be: no copy in capitals needed.
    if (sorted_host_names[i].size() > 12) continue;
    if (IsValidShortName(InCapitals(sorted_host_names[i])))
      real.push_back(static_cast<std::uint32_t>(i));
  }
  auto by_capitals = [&](std::uint32_t x, std::uint32_t y) {
    return CompareCapitals(sorted_host_names[x], sorted_host_names[y]) < 0;
  };
  if (!std::is_sorted(real.begin(), real.end(), by_capitals))
    std::stable_sort(real.begin(), real.end(), by_capitals);
  for (std::size_t k = 0; k < real.size(); ++k) {
    if (k > 0 && !by_capitals(real[k - 1], real[k])) continue;
    short_names[real[k]] = InCapitals(sorted_host_names[real[k]]);
  }
  auto is_real = [&](std::string_view alias) {
    const auto found = std::lower_bound(real.begin(), real.end(), alias,
                                        [&](std::uint32_t x, std::string_view wanted) {
                                          return CompareCapitals(sorted_host_names[x], wanted) < 0;
                                        });
    return found != real.end() && CompareCapitals(sorted_host_names[*found], alias) == 0;
  };

  // An alias is stem + "~N" + extension, where the stem is the base cut to
  // leave room for the digits of N. Names whose stems agree for a width of N
  // draw from one run of numbers, so each run keeps the lowest number not
  // known to be taken; every number is tried at most once per run. Two runs
  // never give the same alias: the last "~" of an alias, its point and the
  // number of digits after that "~" tell its stem, width and extension, so
  // its run. Only the names that are short names in their own right can be
  // taken already.
  std::unordered_map<std::string, std::uint64_t> next_free;
  // Per base and extension, the fewest digits whose run is not used up: a
  // run once used up stays so.
  std::unordered_map<std::string, std::size_t> open_digits;
  std::string key;
  std::string alias;
  std::string base_key;
  for (std::size_t i = 0; i < count; ++i) {
    CheckInterruption();
    if (!short_names[i].empty()) continue;
    std::string_view name = sorted_host_names[i];
    while (!name.empty() && name.front() == '.') name.remove_prefix(1);
    const std::size_t point = name.rfind('.');
    const std::string_view base_text = name.substr(0, point);
    const std::string extension = point == std::string_view::npos
                                      ? std::string()
                                      : AliasCharacters(name.substr(point + 1), 3);
    std::string base = AliasCharacters(base_text, 6);
    if (base.empty()) base.push_back('_');
    base_key.assign(base);
    base_key.push_back('.');
    base_key += extension;
    std::size_t& from_digits = open_digits.try_emplace(base_key, 1).first->second;
    std::uint64_t first = 1;  // the lowest number with this many digits
    for (std::size_t d = 1; d < from_digits; ++d) first *= 10;
    for (std::size_t digits = from_digits;; ++digits, first *= 10) {
      const std::size_t tail = digits + 1;
      // Past eight characters of tail the whole base is kept.
      const std::size_t stem_length = tail <= 8 ? std::min(base.size(), 8 - tail) : base.size();
      key.assign(base, 0, stem_length);
      key.push_back('~');
      key += std::to_string(digits);
      key.push_back('.');
      key += extension;
      std::uint64_t& number = next_free.try_emplace(key, first).first->second;
      for (; number < first * 10; ++number) {
        alias.assign(base, 0, stem_length);
        alias.push_back('~');
        alias += std::to_string(number);
        if (!extension.empty()) {
          alias.push_back('.');
          alias += extension;
        }
        if (!is_real(alias)) break;
      }
      if (number < first * 10) {
        short_names[i] = alias;
        ++number;
        from_digits = digits;
        break;
      }
    }
  }
  return short_names;
}

bool MatchesPattern(std::string_view short_name, std::string_view pattern) {
  const FcbName name = FcbForm(short_name, false);
  const FcbName wanted = FcbForm(pattern, true);
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (wanted[i] != '?' && wanted[i] != name[i]) return false;
  }
  return true;
}

}  // namespace kelvor::dos
