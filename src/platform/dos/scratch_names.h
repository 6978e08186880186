// Names of the scratch files of replacements where the host has no unnamed
// files: ".kelvor-<machine>-<process id>-<8 hex digits>.$$$". The machine
// and the process tell whose a leftover is, so that a directory shared by
// several machines is swept only of this machine's dead processes' files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvor::dos {

inline constexpr std::string_view kScratchPrefix = ".kelvor-";
inline constexpr std::string_view kScratchSuffix = ".$$$";

std::string ScratchFileName(std::string_view machine, int process_id, std::uint32_t tag);

struct ScratchOwner {
  std::string machine;  // "" in the older names, which carried no machine
  int process_id = 0;
};

// Whose scratch file a name is; nothing for any other name.
std::optional<ScratchOwner> ScratchOwnerOf(std::string_view name);

}  // namespace kelvor::dos
