// Numbered errors of the console and the text files, and the other ways the
// program can end early. Errors travel as exceptions: the error trap catches
// them, and otherwise they reach the top of the program, which reports them.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/source_location.h"
#include "platform/dos/dos_error.h"

namespace kelvor {

namespace error {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace error

// The message of an error number; "Unprintable error" for an unknown one.
std::string_view ErrorMessage(int number);

// What a failing file operation was doing, and to which file: the second
// line of the report on stderr (files/error_hints.h).
enum class FileOperation {
  None,  // not a file operation (a console argument, a number read)
  OpenForReading,
  OpenForWriting,
  OpenForAppending,
  Read,
  Write,
  Close,
  Delete,
  ChangeDirectory,
  Position,
};

// For a read that ran past the end of its file: what the file holds, so
// that the report can say why the data ended early.
struct ReadEnd {
  bool counted = false;         // a read of a given number of bytes
  std::uint32_t size = 0;       // the file's length in bytes
  std::int64_t end_mark = -1;   // offset (from 0) of the first 1Ah byte; -1: none
  bool bare_line_feed = false;  // an LF with no CR before it, ahead of the end mark
};

struct FileCause {
  FileOperation operation = FileOperation::None;
  std::string name;       // as the program gave it
  std::string host_path;  // "" when the name leads nowhere or is a device
  bool device = false;    // the name is a DOS device (CON, NUL, ...)
  // The user the file belongs to, when a replacement could not keep its
  // owner; "" otherwise.
  std::string owner = "";
  // The host's own reason where the error number folds it into another (a
  // read-only file system is an access refusal); None otherwise.
  dos::HostFault fault = dos::HostFault::None;
  std::optional<ReadEnd> read_end = std::nullopt;
  // The drive letter of a name whose drive is not set (no host directory),
  // 0 otherwise.
  char unset_drive = 0;
  // The host file that gave the name (a path read from a file), "" for a
  // name the program or the user gave.
  std::string named_in = "";
  // What the failure itself tells beyond its error (a link not followed,
  // who holds a lock, what a replacement could not keep), in place of the
  // usual hint; "" otherwise.
  std::string detail = "";
};

class ProgramError : public std::runtime_error {
 public:
  ProgramError(int number, std::source_location where);
  ProgramError(int number, std::source_location where, FileCause cause);
  int Number() const { return number_; }
  const std::source_location& Where() const { return where_; }
  const FileCause& Cause() const { return cause_; }

 private:
  int number_;
  std::source_location where_;
  FileCause cause_;
};

[[noreturn]] void RaiseError(int number,
                             std::source_location where = std::source_location::current());

// The two groups of the report's "at address": a 16-bit tag of the source
// file that raised the error and the line within it.
struct ErrorAddress {
  std::uint16_t segment;
  std::uint16_t offset;
};
ErrorAddress AddressOf(const std::source_location& where);

// Ctrl+C or Ctrl+Break: "*Break*" and an error end.
struct BreakRequested {};

// The normal end of the program (EndProgram).
struct ProgramEnded {};

// Keyboard input from a pipe or file has ended while the program waited for
// a key.
struct KeyboardInputEnded {};

// A signal (SIGTERM, SIGHUP, ...) asked the program to end.
struct SignalReceived {
  int signal;
};

}  // namespace kelvor
