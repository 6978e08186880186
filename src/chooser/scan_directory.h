// One directory scan through find first / find next: the names, extensions
// and kinds of the entries that match a pattern, in the order DOS gives them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/interrupt.h"

namespace kelvor {

inline constexpr int kScanSlots = 401;

inline constexpr short kFileKind = 0;
inline constexpr short kDirectoryKind = 1;

// Three parallel columns, filled from slot 0.
struct ScanEntry {
  std::array<std::string, kScanSlots> names;
  std::array<std::string, kScanSlots> extensions;
  std::array<short, kScanSlots> kinds{};
};

// The 43-byte disk transfer area that find first and find next fill, as the
// scan uses it: bytes 0-19 are DOS's own search state, never touched.
struct FindRecord {
  static constexpr std::size_t kSize = 43;
  static constexpr std::size_t kAttributeWord = 20;  // reserved byte 20, attribute at 21
  static constexpr std::size_t kTime = 22;
  static constexpr std::size_t kDate = 24;
  static constexpr std::size_t kSizeLow = 26;
  static constexpr std::size_t kSizeHigh = 28;
  static constexpr std::size_t kName = 30;
  static constexpr std::size_t kNameSize = 13;  // the name, a point, the extension, a zero
};

// The longest name a subdirectory is listed by: eight characters, a point
// and three more.
inline constexpr std::size_t kDirectoryNameLength = 12;

// Fills the table from slot 0 and sets count. flag is -1 when find first
// failed, else 0. A directory holding more than the table's slots gives the
// first entries that fit, in scan order, and sets `cut` (when given).
// A subdirectory keeps its whole name, extension and all.
void ScanDirectory(dos::InterruptService& interrupts, ScanEntry& table, short& count,
                   std::string_view pattern, short& flag, bool* cut = nullptr);

}  // namespace kelvor
