/*
 * Builds the names of scratch files and reads the owner back out of them. ScratchOwnerOf takes a
 * name apart from the right and returns nothing at the first part that does not fit the form.
 */
#include "platform/dos/scratch_names.h"

#include <cstdio>

namespace kelvor::dos {
namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool AllLowerHex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool MachineCharacters(std::string_view text) {
  for (const char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

// ScratchOwnerOf reads the result back only if the machine holds nothing but letters, digits, '-'
// and '_', and the process id is positive with at most nine digits.
std::string ScratchFileName(std::string_view machine, int process_id, std::uint32_t tag) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(tag));
  return std::string(kScratchPrefix) + std::string(machine) + "-" + std::to_string(process_id) +
         "-" + hex + std::string(kScratchSuffix);
}

std::optional<ScratchOwner> ScratchOwnerOf(std::string_view name) {
  if (!name.starts_with(kScratchPrefix) || !name.ends_with(kScratchSuffix)) return std::nullopt;
  name.remove_prefix(kScratchPrefix.size());
  name.remove_suffix(kScratchSuffix.size());
  // Searched from the right, because the machine may hold dashes itself: "my-pc-412-0000beef"
  // gives the tag 0000beef, the process 412 and the machine my-pc.
  const std::size_t tag_dash = name.rfind('-');
  if (tag_dash == std::string_view::npos) return std::nullopt;
  const std::string_view tag = name.substr(tag_dash + 1);
  if (tag.size() != 8 || !AllLowerHex(tag)) return std::nullopt;
  name = name.substr(0, tag_dash);
  const std::size_t process_dash = name.rfind('-');
  ScratchOwner owner;
  std::string_view digits = name;
  if (process_dash != std::string_view::npos) {
    owner.machine = std::string(name.substr(0, process_dash));
    digits = name.substr(process_dash + 1);
    if (owner.machine.empty() || !MachineCharacters(owner.machine)) return std::nullopt;
  }
  // AllDigits refuses empty text, so digits[0] exists; at most nine digits keep the sum below
  // within an int.
  if (!AllDigits(digits) || digits.size() > 9 || digits[0] == '0') return std::nullopt;
  for (const char c : digits) owner.process_id = owner.process_id * 10 + (c - '0');
  return owner;
}

}  // namespace kelvor::dos
