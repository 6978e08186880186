// Where appending to a text file starts, as DOS's append mode found it: at a
// Ctrl-Z near the end, or at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "files/text_file_record.h"
#include "platform/dos/dos.h"

namespace kelvor {

// ForAppend looks for a Ctrl-Z this far back from the end.
inline constexpr std::uint32_t kAppendLookBack = 128;

// Where appending to a file holding `bytes` starts: the offset of the first
// Ctrl-Z in its last 128 bytes, or its size.
std::size_t AppendPointOf(std::string_view bytes);

// Finds where appending starts: the first Ctrl-Z in the last 128 bytes, or
// the end. Only that tail is read.
dos::DosError FindAppendPoint(dos::Dos& dos_, dos::Handle handle, std::uint32_t& start,
                              std::uint32_t& size);

// Moves an open file's record to its append point.
dos::DosError StartAppending(dos::Dos& dos_, TextFileRecord& record);

// Copies the bytes of an open file in front of its append point.
dos::DosError CopyToAppendPoint(dos::Dos& dos_, dos::Handle source,
                                const std::function<void(std::string_view)>& put);

}  // namespace kelvor
