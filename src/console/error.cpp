/*
 * Turns error numbers into exceptions and into the parts of a report. RaiseError throws a
 * ProgramError, whose constructor looks up the message, so the text and the number agree.
 * AddressOf condenses a source location into two 16-bit groups.
 */
#include "console/error.h"

#include <array>
#include <string>
#include <utility>

namespace kelvor {

std::string_view ErrorMessage(int number) {
  // clang-format off
  static constexpr std::array<std::pair<int, std::string_view>, 15> kMessages = {{
    {5, "Illegal function call"},  {6, "Overflow"},
    {52, "Bad file name or number"}, {53, "File not found"},
    {54, "Bad file mode"},         {55, "File already open"},
    {57, "Device I/O error"},      {61, "Disk full"},
    {62, "Input past end of file"}, {63, "Bad record number"},
    {64, "Bad file name"},         {67, "Too many files"},
    {70, "Permission denied"},     {75, "Path/File access error"},
    {76, "Path not found"},
  }};
  // clang-format on
  for (const auto& [code, message] : kMessages) {
    if (code == number) return message;
  }
  return "Unprintable error";
}

ProgramError::ProgramError(int number, std::source_location where)
    : std::runtime_error(std::string(ErrorMessage(number))), number_(number), where_(where) {}

ProgramError::ProgramError(int number, std::source_location where, FileCause cause)
    : ProgramError(number, where) {
  // Assigned in the body because a delegating constructor may have no other initializer.
  cause_ = std::move(cause);
}

void RaiseError(int number, std::source_location where) {
  throw ProgramError(number, where);
}

ErrorAddress AddressOf(const std::source_location& where) {
  // The segment names the source file: a 16-bit FNV-1a hash of its name
  // below src/, so the same file always gives the same group.
  std::string_view file = where.file_name();
  // The last "src/" counts, so a checkout below another src directory hashes alike:
  // "/src/kelvor/src/console/error.cpp" becomes "console/error.cpp".
  if (const auto at = file.rfind("src/"); at != std::string_view::npos) file.remove_prefix(at + 4);
  std::uint32_t hash = 2166136261u;
  for (const char c : file) {
    // Without the cast, a signed char above 127 would be sign-extended and change the upper hash
    // bits too.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  // Both halves of the hash are folded together by XOR; a line number keeps its low 16 bits.
  return ErrorAddress{static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF)),
                      static_cast<std::uint16_t>(where.line())};
}

}  // namespace kelvor
