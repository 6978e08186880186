// Where the chooser keeps the buffers it hands to DOS by address: fixed
// offsets in the program's data segment, one region per buffer, so that no
// two services ever share bytes.
#pragma once

#include <cstdint>

#include "platform/dos/interrupt.h"

namespace kelvor {

// The 64-byte buffer of get current directory.
inline constexpr std::uint16_t kDirectoryBufferOffset = 0x0100;
inline constexpr std::uint16_t kDirectoryBufferSize = 64;

// The zero-terminated pattern of find first; a longer pattern is cut to fit.
inline constexpr std::uint16_t kPatternOffset = 0x0200;
inline constexpr std::uint16_t kPatternCapacity = 256;

// The scan's disk transfer area.
inline constexpr std::uint16_t kFindRecordOffset = 0x0400;

// The zero-terminated name whose long path is asked for, and the buffer the
// long path comes back in.
inline constexpr std::uint16_t kShortPathOffset = 0x0500;
inline constexpr std::uint16_t kShortPathCapacity = 256;
inline constexpr std::uint16_t kLongPathOffset = 0x1000;
static_assert(kLongPathOffset + dos::kLongPathBufferSize <= dos::kSegmentSize);

}  // namespace kelvor
