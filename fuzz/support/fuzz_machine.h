// One machine for a fuzzer run: drive C: on /c of an in-memory host file
// system (current drive, at its root), an in-memory terminal with its
// console, the DOS layer, the text files and the program record on top.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "files/text_files.h"
#include "platform/dos/dos.h"
#include "platform/dos/interrupt_services.h"
#include "platform/terminal/memory_terminal.h"
#include "program/program.h"
#include "support/memory_host_file_system.h"

namespace kelvor::fuzz {

inline constexpr std::string_view kDriveRoot = "/c";

struct FuzzMachine {
  FuzzMachine();
  ~FuzzMachine();
  FuzzMachine(const FuzzMachine&) = delete;
  FuzzMachine& operator=(const FuzzMachine&) = delete;

  // `relative` below C:'s root, with / between parts.
  void WriteFile(std::string_view relative, std::string bytes);
  std::string ReadFile(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  std::string HostPath(std::string_view relative) const;

  MemoryHostFileSystem host;
  MemoryTerminal terminal;
  Console console{terminal};
  dos::Dos dos;
  TextFiles files{dos};
  dos::DosInterrupts interrupts{dos};
  Program program{console, files, interrupts};
};

// Input bytes taken from the front, for the choices of one run.
class InputBytes {
 public:
  InputBytes(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}
  bool Empty() const { return rest_.empty(); }
  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  // Up to `count` bytes.
  std::string_view Take(std::size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }
  // The bytes up to the next `separator` (dropped), or all that is left.
  std::string_view Until(char separator) {
    const std::size_t end = rest_.find(separator);
    const std::string_view taken = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return taken;
  }
  std::string_view Rest() {
    const std::string_view taken = rest_;
    rest_ = {};
    return taken;
  }

 private:
  std::string_view rest_;
};

// Stops the run (abort) with a message when a check fails: the fuzzer
// reports it as a crash with its input.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool holds, std::string_view what) {
  if (!holds) Fail(what);
}

}  // namespace kelvor::fuzz
