// One machine for a unit test: a fresh temporary directory mounted as drive
// C: (current drive, at its root), an in-memory terminal with its console, the
// DOS layer on the real host file system and the text files on top.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "files/text_files.h"
#include "platform/dos/dos.h"
#include "platform/dos/interrupt.h"
#include "platform/terminal/memory_terminal.h"
#include "program/program.h"

namespace kelvor {

// A fresh directory under the system's temporary directory.
std::filesystem::path MakeTemporaryDirectory();

struct TestMachine {
  TestMachine();
  // The same machine on another host file system (a FaultyHostFileSystem).
  explicit TestMachine(dos::HostFileSystem& host);
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  std::filesystem::path root;  // the host directory of C:
  MemoryTerminal terminal;
  Console console{terminal};
  dos::Dos dos;
  TextFiles files{dos};
  // The int 21h services for program(); built with it when still empty.
  std::unique_ptr<dos::InterruptService> interrupts;

  // The shell's shared state on this machine, built at the first call.
  Program& program();

  // Files below root; `relative` uses / between parts.
  void WriteFile(std::string_view relative, std::string_view bytes);
  std::string ReadFile(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  void MakeDirectory(std::string_view relative);
  std::filesystem::path HostPath(std::string_view relative) const;

 private:
  std::unique_ptr<Program> program_;
};

}  // namespace kelvor
