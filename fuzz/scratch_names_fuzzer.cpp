// The names of replacements' scratch files, which decide what a sweep
// removes: a name is taken as this machine's only when it is exactly a name
// this machine makes (or an older one without a machine), with a process id
// that names a process; and every name the program makes is taken back as
// its own machine's and process's.
//
// Input: the machine's name up to a zero byte, then a name found in a
// directory (any bytes). The process id and tag of a name made here come
// from the input too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/dos/scratch_names.h"
#include "support/fuzz_machine.h"

namespace {

using namespace kelvor;
using fuzz::Check;

// The most a process id can be on Linux (PID_MAX_LIMIT on 64-bit systems).
constexpr std::uint32_t kMostProcessId = 4'194'304;

// A machine's name as the host gives one: letters, digits, '-' and '_'
// only, at most 64 of them, never empty.
std::string AsMachineName(std::string_view text) {
  std::string name;
  for (const char c : text.substr(0, 64)) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    name += plain ? c : '_';
  }
  return name.empty() ? "unknown" : name;
}

// The names of older versions, which carried no machine.
std::string OlderScratchFileName(int process_id, std::string_view tag) {
  return std::string(dos::kScratchPrefix) + std::to_string(process_id) + "-" + std::string(tag) +
         std::string(dos::kScratchSuffix);
}

// The eight hex digits of a name's tag (before its suffix).
std::uint32_t TagOf(std::string_view name) {
  const std::string_view tag =
      name.substr(name.size() - dos::kScratchSuffix.size() - 8, 8);  // checked by the caller
  std::uint32_t value = 0;
  for (const char c : tag)
    value = value << 4 | static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  return value;
}

// What a sweep on `machine` makes of `name`: nothing, or one of its own
// names, which must then be exactly a name it makes.
void CheckTakenOnlyWhenOurs(std::string_view machine, std::string_view name) {
  const std::optional<dos::ScratchOwner> owner = dos::ScratchOwnerOf(name);
  if (!owner) return;
  Check(owner->process_id > 0, "a scratch owner's process id is not a process");
  Check(name.size() >= dos::kScratchPrefix.size() + 8 + dos::kScratchSuffix.size() + 2,
        "a scratch name too short to be one");
  if (!owner->machine.empty() && owner->machine != machine) return;  // another machine's
  const std::uint32_t tag = TagOf(name);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(tag));
  const std::string made = owner->machine.empty()
                               ? OlderScratchFileName(owner->process_id, hex)
                               : dos::ScratchFileName(machine, owner->process_id, tag);
  Check(made == name, "a name taken as this machine's that it never makes");
}

void CheckMadeNamesComeBack(const std::string& machine, int process_id, std::uint32_t tag) {
  const std::string name = dos::ScratchFileName(machine, process_id, tag);
  const std::optional<dos::ScratchOwner> owner = dos::ScratchOwnerOf(name);
  Check(owner.has_value(), "a name this machine makes is not taken back");
  Check(owner->machine == machine, "a name made here comes back as another machine's");
  Check(owner->process_id == process_id, "a name made here comes back as another process's");
  CheckTakenOnlyWhenOurs(machine, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputBytes input(data, size);
  const std::string raw_machine(input.Until('\0'));
  const std::string name(input.Rest());
  const std::string machine = AsMachineName(raw_machine);

  CheckTakenOnlyWhenOurs(raw_machine, name);
  CheckTakenOnlyWhenOurs(machine, name);

  // A process id and tag from the input's bytes.
  std::uint64_t mixed = 0xCBF29CE484222325u;
  for (std::size_t i = 0; i < size; ++i) mixed = (mixed ^ data[i]) * 0x100000001B3u;
  const int process_id = static_cast<int>(1 + (mixed >> 8) % kMostProcessId);
  CheckMadeNamesComeBack(machine, process_id, static_cast<std::uint32_t>(mixed >> 32));
  CheckMadeNamesComeBack(machine, 1, 0);
  CheckMadeNamesComeBack(machine, static_cast<int>(kMostProcessId), 0xFFFFFFFFu);
  return 0;
}
