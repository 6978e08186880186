/*
 * Checks short names and turns them into the fixed 11-byte form and back. Names and patterns both
 * pass through FcbForm, so matching is a comparison of two forms position by position. FcbForm
 * cuts overlong fields silently; IsValidShortName is the test that a name fits.
 */
#include "platform/dos/short_names.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/capitals.h"

namespace kelvor::dos {
namespace {

FcbName FcbForm(std::string_view name, bool is_pattern) {
  FcbName form;
  form.fill(' ');
  // Split at the first point, these would leave the base field blank.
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
  // A second point ends up in here and is refused, as it is no short-name character: "A.B.C" gives
  // "B.C".
  const std::string_view extension = name.substr(point + 1);
  if (extension.empty() || extension.size() > 3) return false;
  return std::all_of(extension.begin(), extension.end(), IsShortNameCharacter);
}

bool HasForbiddenCharacter(std::string_view name) {
  for (char c : name) {
    // Where char is signed, a byte from 80h up would be negative and pass for a control character.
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
    // Compared unsigned, so that values from 80h up sort after ASCII even where char is signed.
    const auto x = static_cast<unsigned char>(Capital(a[i]));
    const auto y = static_cast<unsigned char>(Capital(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

FcbName FcbNameOf(std::string_view short_name) {
  return FcbForm(short_name, false);
}

FcbName FcbPatternOf(std::string_view pattern) {
  return FcbForm(pattern, true);
}

std::string ShortNameText(const FcbName& name) {
  if (!HasShortName(name)) return std::string();
  // Room for the longest text, 8 + 1 + 3 characters; the length is passed on, so no end mark is
  // needed.
  char text[12];
  std::size_t length = 0;
  for (std::size_t i = 0; i < 8 && name[i] != ' '; ++i) text[length++] = name[i];
  if (name[8] != ' ') {
    text[length++] = '.';
    for (std::size_t i = 8; i < 11 && name[i] != ' '; ++i) text[length++] = name[i];
  }
  return std::string(text, length);
}

bool MatchesPattern(std::string_view short_name, std::string_view pattern) {
  return MatchesPattern(FcbForm(short_name, false), FcbForm(pattern, true));
}

bool MatchesPattern(const FcbName& name, const FcbName& wanted) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A '?' also accepts a blank, so "*.*" matches README. A blank in the pattern accepts only a
    // blank, so the pattern "README" does not match README.TXT.
    if (wanted[i] != '?' && wanted[i] != name[i]) return false;
  }
  return true;
}

}  // namespace kelvor::dos
